// The operator's menu of a running server, used as the operator uses it: on Windows
// through the log window's menu commands and the input boxes; on Linux through the
// console on a terminal (tmux). What each command does is checked in the virtual
// printer's journal; the screens are kept as test output (build/<preset>/screenshots).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operator/tray_menu.h"
#include "platform/box_driver.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/message_boxes.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"
#include "support/tmux_session.h"

namespace {

using testing::HasSubstr;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;
using testing_support::WaitFor;

constexpr int kBoundMs = 20000;

class OperatorMenuEndToEnd : public testing::Test {
 protected:
  // The printer has made 124 Z reports (the open report is 125) and five receipts of the
  // day; the server's boxes wait for the operator.
  OperatorMenuEndToEnd() : installation(folder, {124, 0, 0}) {
    const std::string tool = testing_support::ProgramPath(testing_support::Executable("print_receipt"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(testing_support::RunAndWait(tool, {}, folder.text()), 0);
    folder.Write("Zorvane.ini", "ServerDir=Bonuri\r\nMsgTimeout=-1\r\n");
  }

  std::size_t Documents(const std::string& kind) { return JournalDocuments(installation.Journal(), kind).size(); }
  bool DocumentsReach(const std::string& kind, std::size_t count) {
    return WaitFor([&] { return Documents(kind) >= count; }, kBoundMs);
  }

  // The cash the journal shows moved by the last document of kind, as the printer wrote it.
  std::string Last(const std::string& kind) {
    const std::vector<std::string> documents = JournalDocuments(installation.Journal(), kind);
    return documents.empty() ? "" : documents.back();
  }

  TestFolder folder;
  NativeInstallation installation;
};

// The title of the exit-code dialog of a server working in folder.
std::string ExitTitle(const TestFolder& folder) {
  zorvane::OperatorInterface ui;
  const zorvane::Server server(platform::SystemClock(), ui, folder.text());
  return std::string("Exit - ").append(zorvane::InstallationIdentifier(server));
}

// The code that adds the service submenu in that server.
std::string ServiceCode(const TestFolder& folder) {
  zorvane::OperatorInterface ui;
  const zorvane::Server server(platform::SystemClock(), ui, folder.text());
  return zorvane::ServiceMenuCode(server);
}

// The screen as the operator sees it, kept beside the test programs.
void Screenshot(const std::string& name) {
  platform::SystemClock().SleepMs(500);  // a box just made may not have drawn its controls yet
  const std::string folder = testing_support::BinFolder() + ".." + platform::PathSeparator() + "screenshots";
  platform::MakeDirectory(platform::PathOf(folder));
  platform::SaveScreenshot(folder + platform::PathSeparator() + name + ".bmp");
}

// Answers the input box titled title once it shows the expected prompt and text.
void Answer(const std::string& title, const std::string& prompt, const std::string& prefilled,
            const std::string& answer, const char* screenshot = nullptr) {
  std::string shownPrompt, shownText;
  ASSERT_TRUE(WaitFor([&] { return platform::ReadBoxPrompt(title, shownPrompt); }, kBoundMs)) << title;
  ASSERT_TRUE(platform::ReadBoxField(title, shownText));
  EXPECT_EQ(shownPrompt, prompt);
  EXPECT_EQ(shownText, prefilled);
  if (screenshot) Screenshot(screenshot);
  ASSERT_TRUE(platform::SetBoxField(title, answer));
  ASSERT_TRUE(platform::ClickBoxButton(title, "OK"));
  ASSERT_TRUE(WaitFor([&] { return !platform::ReadBoxPrompt(title, shownPrompt); }, kBoundMs));
}

void TypeCode(const std::string& title, const std::string& code, const char* screenshot = nullptr) {
  ASSERT_TRUE(WaitFor([&] { return platform::SetBoxField(title, code); }, kBoundMs)) << title;
  if (screenshot) Screenshot(screenshot);
  ASSERT_TRUE(platform::ClickBoxButton(title, "OK"));
}

TEST_F(OperatorMenuEndToEnd, WindowsMenuCommandsReachThePrinter) {
  if (!testing_support::OnWindows()) GTEST_SKIP() << "the tray menu is a Windows window";
  testing_support::BackgroundServer server(folder);
  // Other tests may run servers or windows of their own meanwhile.
  platform::DriveProgram(server.ImageName());

  // The first command also waits for the server's window.
  ASSERT_TRUE(WaitFor([] { return platform::PostMenuCommand(1020); }, kBoundMs));
  EXPECT_TRUE(DocumentsReach("x-report", 1));

  // The journal of the open report 125 holds the day's receipts.
  platform::PostMenuCommand(2030);
  Answer("Print EJ Report By Block No:", "Block Number (0001-0125) :", "115-125", "124-125", "range-prompt");
  EXPECT_TRUE(DocumentsReach("ej-report", 1));

  platform::PostMenuCommand(5001);
  Answer("Sume Introduse", "Sume Introduse", "", "100");
  EXPECT_TRUE(DocumentsReach("cash-in", 1));
  platform::PostMenuCommand(5002);
  Answer("Sume Scoase", "Sume Scoase", "", "50.5");
  EXPECT_TRUE(DocumentsReach("cash-out", 1));
  EXPECT_THAT(Last("cash-out"), HasSubstr("50.50"));
  platform::PostMenuCommand(5002);
  Answer("Sume Scoase", "Sume Scoase", "", "-3");

  platform::PostMenuCommand(102);
  Answer("Z:Z0125 - Copie Bon:", "Copie Bon (0001-0005) :", "5", "3-8");
  EXPECT_TRUE(DocumentsReach("copy", 3));

  // The log window opens from the menu, closes with its close button.
  platform::PostMenuCommand(1);
  EXPECT_TRUE(WaitFor([] { return platform::LogWindowVisible(); }, kBoundMs));
  Screenshot("log-window");
  platform::CloseLogWindow();
  EXPECT_TRUE(WaitFor([] { return !platform::LogWindowVisible(); }, kBoundMs));

  // A click on the tray icon opens the menu once no double-click can follow.
  platform::ClickTrayIcon(false);
  platform::SystemClock().SleepMs(1000);
  Screenshot("tray-menu");
  platform::DismissMenu();

  // A wrong code changes nothing: the next command is still taken.
  const std::string exitTitle = ExitTitle(folder);
  platform::PostMenuCommand(2);
  TypeCode(exitTitle, "123", "password");
  platform::PostMenuCommand(1020);
  EXPECT_TRUE(DocumentsReach("x-report", 2));
  EXPECT_EQ(Documents("cash-out"), 1u);  // the answer -3 moved no cash

  platform::PostMenuCommand(2);
  TypeCode(exitTitle, " 731 ");
  EXPECT_TRUE(server.EndsWithin(kBoundMs));
  EXPECT_EQ(server.End(), 0);
  EXPECT_THAT(folder.Read("log.log"), HasSubstr("Iesire din meniu cu codul de iesire."));
}

// The reports that ask nothing, chosen one after the other in a running server once
// the service code has added the service submenu: each prints its document on the
// virtual printer (Windows: the log window's menu commands; Linux: the console in tmux,
// which takes only the entries the menu shows).
TEST_F(OperatorMenuEndToEnd, ReportsWithoutInputReachThePrinter) {
  struct Report {
    int id;
    const char* kind;
    std::size_t count;  // documents of the kind once the report is made
  };
  const Report reports[] = {{98, "operator-report", 1},  {99, "operator-report", 2},     {100, "article-report", 1},
                            {1010, "article-report", 2}, {2010, "department-report", 1}, {2011, "department-report", 2},
                            {2033, "ej-report", 1},      {91, "diagnostic", 1}};
  if (testing_support::OnWindows()) {
    testing_support::BackgroundServer server(folder);
    platform::DriveProgram(server.ImageName());
    ASSERT_TRUE(WaitFor([&] { return platform::PostMenuCommand(reports[0].id); }, kBoundMs));
    for (const Report& report : reports) {
      if (report.id != reports[0].id) platform::PostMenuCommand(report.id);
      EXPECT_TRUE(DocumentsReach(report.kind, report.count)) << report.id;
    }
    return;
  }
  if (!testing_support::TmuxSession::Installed()) GTEST_SKIP() << "needs tmux";
  testing_support::TmuxSession console;
  ASSERT_TRUE(
      console.Start(std::string("'").append(testing_support::ProgramPath("zorvane.dat")).append("'"), folder.text()));
  ASSERT_TRUE(console.WaitForText("1020", kBoundMs)) << console.Capture();
  console.SendLine("91");
  ASSERT_TRUE(console.WaitForText("Nu exista comanda \"91\".", kBoundMs)) << console.Capture();
  console.SendLine("2");
  ASSERT_TRUE(console.WaitForText("Password", kBoundMs)) << console.Capture();
  console.SendLine(ServiceCode(folder));
  ASSERT_TRUE(console.WaitForText("Diagnostic", kBoundMs)) << console.Capture();
  for (const Report& report : reports) {
    console.SendLine(std::to_string(report.id));
    EXPECT_TRUE(DocumentsReach(report.kind, report.count)) << report.id << console.Capture();
  }
}

TEST_F(OperatorMenuEndToEnd, LinuxConsoleCommandsReachThePrinter) {
  if (testing_support::OnWindows()) GTEST_SKIP() << "the console is the Linux form of the menu";
  if (!testing_support::TmuxSession::Installed()) GTEST_SKIP() << "needs tmux";
  testing_support::TmuxSession console;
  ASSERT_TRUE(
      console.Start(std::string("'").append(testing_support::ProgramPath("zorvane.dat")).append("'"), folder.text()));
  ASSERT_TRUE(console.WaitForText("1020", kBoundMs)) << console.Capture();

  console.SendLine("1020");
  EXPECT_TRUE(DocumentsReach("x-report", 1)) << console.Capture();

  console.SendLine("5001");
  ASSERT_TRUE(console.WaitForText("Sume Introduse", kBoundMs)) << console.Capture();
  console.SendLine("100");
  EXPECT_TRUE(DocumentsReach("cash-in", 1)) << console.Capture();

  console.SendLine("102");
  ASSERT_TRUE(console.WaitForText("Copie Bon (0001-0005) :", kBoundMs)) << console.Capture();
  console.SendLine("3-8");
  EXPECT_TRUE(DocumentsReach("copy", 3)) << console.Capture();

  console.SendLine("2");
  ASSERT_TRUE(console.WaitForText("Password", kBoundMs)) << console.Capture();
  console.SendLine("731");
  EXPECT_TRUE(
      WaitFor([&] { return folder.Read("log.log").find("Iesire din meniu cu codul de iesire.") != std::string::npos; },
              kBoundMs))
      << console.Capture();
  // tmux may lose the status of a program that has ended (-2); the log tells the end.
  const int status = console.WaitForExit(kBoundMs);
  EXPECT_TRUE(status == 0 || status == -2) << status << console.Capture();
  EXPECT_THAT(folder.Read("log.log"), HasSubstr(" oprit\r\n"));
}

}  // namespace
