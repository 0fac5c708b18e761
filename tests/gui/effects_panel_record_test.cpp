// The effects panel's recorder controls are what the recorder reads: the box and the typed
// name reach the effect settings at once; "Select a file" asks in the folder "tracks" for a
// wave file and puts the chosen name in the edit box as the dialog gives it.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "audio/effect_settings.h"
#include "tests/gui/effects_panel_fixture.h"
#include "tests/gui/form1_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST_F(EffectsPanelTest, NameReachesTheRecorderSettings) {
  auto* edit = Find<QLineEdit>("Edit1");
  EXPECT_EQ(edit->text(), "");
  QTest::keyClicks(edit, "tracks/take 1.wav");
  EXPECT_EQ(EffectSettings.RecordFileName, "tracks/take 1.wav");
  edit->clear();
  EXPECT_EQ(EffectSettings.RecordFileName, "");
}

// The panel run from a folder that has "tracks" in it.
class EffectsPanelSaveDialog : public EffectsPanelTest {
 protected:
  void SetUp() override {
    EffectsPanelTest::SetUp();
    tracks_ = QDir(QString::fromStdString(dir_.path())).absoluteFilePath("tracks");
    ASSERT_TRUE(QDir().mkpath(tracks_));
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.path())));
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  TempDir dir_;
  QString tracks_;
  QString previous_;
};

TEST_F(EffectsPanelSaveDialog, ChosenNameGoesIntoTheEditBoxAsItIs) {
  QStringList filters;
  QString folder;
  ModalWatcher answer([&](QWidget* Modal) {
    auto* dialog = qobject_cast<QFileDialog*>(Modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    // No extension is added to a name typed without one. Typed into the name box as a user
    // does: selectFile leaves the box alone once it has the focus.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(tracks_ + "/take");
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which checks the name
  });
  Click("SpeedButton30");
  EXPECT_EQ(filters, QStringList{"Wave file(44Khz,16bit,2 channels) (*.wav)"});
  EXPECT_EQ(folder, tracks_);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), tracks_ + "/take");
  EXPECT_EQ(EffectSettings.RecordFileName, (tracks_ + "/take").toStdString());
}

TEST_F(EffectsPanelSaveDialog, CancelLeavesTheName) {
  Find<QLineEdit>("Edit1")->setText("kept.wav");
  ModalWatcher cancel([](QWidget* Modal) { qobject_cast<QDialog*>(Modal)->reject(); });
  Click("SpeedButton30");
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "kept.wav");
}

}  // namespace
