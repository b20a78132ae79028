// A server wired to a scripted printer, for the tests of the device operations:
// port 3 at 115200 baud, line width 30, boxes answered by a scripted operator.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "server/server.h"
#include "support/fake_printer.h"
#include "support/test_folder.h"

namespace testing_support {

// Thrown in place of ending the process.
struct ProcessEnded {
  int exitCode;
};

// Answers every box with boxResult and records what was shown.
class ScriptedOperator : public zorvane::OperatorInterface {
 public:
  int boxResult = 1;
  std::vector<platform::BoxRequest> boxes;

  int ShowBox(const platform::BoxRequest& request, platform::Clock&) override {
    boxes.push_back(request);
    return boxResult;
  }
  std::string AskPassword(const std::string&) override { return ""; }
  [[noreturn]] void EndProcessNow(int exitCode) override { throw ProcessEnded{exitCode}; }
  // No tray and no console: the tests of the loop drive it without an operator.
  bool OpenWindow(const platform::OperatorWindowSetup&) override { return false; }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const platform::BoxRequest& box : boxes) titles.push_back(box.title);
    return titles;
  }
};

class DeviceFixture : public testing::Test {
 protected:
  DeviceFixture() {
    server.device.object = printer;
    server.device.decimalSeparator = std::string(1, '.');
    server.settings.COM = 3;
    server.settings.PORT = 115200;
    server.settings.LINEWIDTH = 30;
    server.settings.MSGTIMEOUT = 5000;
  }

  TestFolder folder;
  platform::TestClock clock;
  ScriptedOperator ui;
  zorvane::Server server{clock, ui, folder.text()};
  std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();
};

}  // namespace testing_support
