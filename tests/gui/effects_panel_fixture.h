// The effects panel on its own, shown, with its controls found by their names.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSlider>
#include <QString>

#include "windows/effects/effects_panel.h"

class EffectsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { panel.show(); }

  template <typename T>
  T* Find(const QString& Name) const {
    T* control = panel.findChild<T*>(Name);
    EXPECT_NE(control, nullptr) << Name.toStdString();
    return control;
  }
  QSlider* TrackBar(const QString& Name) const { return Find<QSlider>(Name); }
  void Click(const QString& Name) const { Find<QAbstractButton>(Name)->click(); }

  TForm4 panel;
};
