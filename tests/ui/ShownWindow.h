// The main window shown as the program shows it, for the tests of the window on every backend:
// made and shown before each test, and gone, with every event handled, after it. Each test
// starts in a folder of its own, so that a dialog that moves the current folder does not move
// the next test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Disk.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UserInput.h"
#include "ui/Unit1.h"
#include "ui/toolkit/Application.h"

namespace testing_support {

class ShownWindow : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application().SetTitle("Quillbeck");
    form_ = std::make_unique<ui::TForm1>(WindowFiles());
    form_->Show();
    ASSERT_TRUE(WaitUntilShown(*form_));
  }
  // What the window works on: the disk, unless a test watches the calls.
  virtual logconv::FileSystem& WindowFiles() { return Disk(); }
  void TearDown() override {
    HideTooltip();
    form_.reset();
    ProcessEvents();
  }

  TempFolder start_;
  std::unique_ptr<ui::TForm1> form_;
};

}  // namespace testing_support
