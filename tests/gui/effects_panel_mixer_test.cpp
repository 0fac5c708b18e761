// "Windows mixer" starts the desktop's volume control as a child and closes it on the second
// press; what it starts is given by VELORA_MIXER, split without a shell.
#include <QFile>

#include "tests/gui/effects_panel_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

TEST_F(EffectsPanelTest, MixerOpensAndThenCloses) {
  ScopedEnv mixer("VELORA_MIXER", "sleep 600");
  Click("SpeedButton8");
  EXPECT_TRUE(panel.VolumeControl.IsOpen());
  Click("SpeedButton8");
  EXPECT_FALSE(panel.VolumeControl.IsOpen());
  Click("SpeedButton8");
  EXPECT_TRUE(panel.VolumeControl.IsOpen());
}

TEST_F(EffectsPanelTest, MixerThatCannotStartIsNotReported) {
  ScopedEnv mixer("VELORA_MIXER", "/nonexistent/velora-mixer");
  Click("SpeedButton8");
  EXPECT_FALSE(panel.VolumeControl.IsOpen());
}

// Double quotes keep an argument with a space whole, and no shell reads the text.
TEST_F(EffectsPanelTest, MixerCommandIsSplitWithoutAShell) {
  TempDir dir;
  const QString made = QString::fromStdString(dir.path()) + "/a b;c";
  ScopedEnv mixer("VELORA_MIXER", ("touch \"" + made + "\"").toStdString());
  Click("SpeedButton8");
  HandleMessagesUntil([this] { return !panel.VolumeControl.IsOpen(); }, "the child to end");
  EXPECT_FALSE(panel.VolumeControl.IsOpen());
  EXPECT_TRUE(QFile::exists(made));
}

}  // namespace
