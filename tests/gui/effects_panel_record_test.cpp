// The effects panel's recorder controls are what the recorder reads: ticking the box and
// typing a name reach the effect settings at once, and unticking turns recording off again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "audio/Unit4.h"
#include "audio/effect_settings.h"

namespace {

TEST(EffectsPanelRecordTest, BoxAndNameReachTheRecorderSettings) {
  TForm4 panel;
  panel.show();
  ASSERT_FALSE(EffectSettings.RecordOn.load());
  EXPECT_EQ(panel.CheckBox4->toolTip(), "Enable Record");
  EXPECT_EQ(panel.Edit1->toolTip(), "Enter a wave filename");

  QTest::mouseClick(panel.CheckBox4, Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_TRUE(EffectSettings.RecordOn.load());
  QTest::keyClicks(panel.Edit1, "tracks/take 1.wav");
  EXPECT_EQ(EffectSettings.RecordFileName, "tracks/take 1.wav");

  QTest::mouseClick(panel.CheckBox4, Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_FALSE(EffectSettings.RecordOn.load());
  panel.Edit1->clear();
  EXPECT_EQ(EffectSettings.RecordFileName, "");
}

}  // namespace
