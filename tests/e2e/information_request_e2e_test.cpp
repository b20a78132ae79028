// An information request ("G|<answer file>|<keys>") answered by the real server
// ("zorvane.dat <file> 0") from the virtual printer (through COM on Windows), after
// one receipt was printed on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/clock.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::CrLfLines;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

// "Z" + yesterday as ddmmyy.
std::string YesterdayKey() {
  const std::time_t yesterday = std::time(nullptr) - 24 * 60 * 60;
  const std::tm local = *std::localtime(&yesterday);
  return platform::FormatTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, "Z%dd%mm%yy");
}

TEST(InformationRequestEndToEnd, KnownKeysAreAnsweredUnknownOnesSkippedAndTheRequestDeleted) {
  TestFolder folder;
  NativeInstallation server{folder};
  server.WriteReceipt("bon1.txt", {"V|Paine alba|1|2.50|2|0|0|0", "P|0|0"});
  ASSERT_EQ(server.PrintFile("bon1.txt"), 0);
  std::string state = testing_support::PrinterTool(folder.text(), {"show"});
  std::erase(state, '\r');
  ASSERT_THAT(state, HasSubstr("factory number:    ZK100001\n"));
  ASSERT_THAT(state, HasSubstr("receipt counter:   1\n"));
  ASSERT_THAT(state, HasSubstr("receipt number:    1\n"));
  ASSERT_THAT(state, HasSubstr("Z reports:         1\n"));
  ASSERT_THAT(state, HasSubstr("NUMERAR: 5.00\n"));
  const std::string journal = server.Journal();

  // The fresh printer was fiscalised today, so yesterday's Z reports are not asked for.
  server.WriteReceipt("cerere.txt", {"G|info.txt|bon|FNR|XYZ|RCP|Z|SIN|LIB|" + YesterdayKey()});
  ASSERT_EQ(server.PrintFile("cerere.txt"), 0);

  EXPECT_EQ(folder.Read("info.txt"), CrLfLines({"1", "ZK100001", "1", "Z0002", "5.00", "4.11.15"}));
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_EQ(server.Journal(), journal) << "a request prints nothing";
}

}  // namespace
