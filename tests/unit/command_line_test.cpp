/*
 * Runs ParseCommandLine over a table of parameter lists and checks the action, file and number
 * that each list yields. The cases pin down which first parameters name an action, which are taken
 * as a file name, and how the second parameter becomes a number.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zorvane {
namespace {

struct CommandCase {
  std::vector<std::string> parameters;
  CommandAction action;
  std::string file;
  std::int32_t number;
  // Prints only the parameters, each in brackets, so empty and space-padded ones stay visible in a
  // failure message.
  friend void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << "parameters";
    for (const auto& parameter : c.parameters) *os << " [" << parameter << "]";
  }
};

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, Parses) {
  const CommandCase& c = GetParam();
  const CommandLine command = ParseCommandLine(c.parameters);
  EXPECT_EQ(command.action, c.action);
  EXPECT_EQ(command.file, c.file);
  EXPECT_EQ(command.number, c.number);
}

// Single letters match in either case, while " Z" and "zz" become file names. The number takes the
// leading digits after spaces and is 0 when there are none; 4294967297 wraps past 32 bits to 1. An
// interactive start ignores the number.
INSTANTIATE_TEST_SUITE_P(
    Parameters, CommandLineTest,
    testing::Values(
        CommandCase{{}, CommandAction::Interactive, "", 0}, CommandCase{{""}, CommandAction::Interactive, "", 0},
        CommandCase{{"", "7"}, CommandAction::Interactive, "", 0},
        CommandCase{{"z"}, CommandAction::DailyReportZ, "", 0}, CommandCase{{"Z"}, CommandAction::DailyReportZ, "", 0},
        CommandCase{{"x"}, CommandAction::DailyReportX, "", 0}, CommandCase{{"D"}, CommandAction::Diagnostic, "", 0},
        CommandCase{{"C"}, CommandAction::ReceiptCopy, "", 0},
        CommandCase{{"c", "15"}, CommandAction::ReceiptCopy, "", 15},
        CommandCase{{"C", " 12abc"}, CommandAction::ReceiptCopy, "", 12},
        CommandCase{{"C", "abc"}, CommandAction::ReceiptCopy, "", 0},
        CommandCase{{"C", "4294967297"}, CommandAction::ReceiptCopy, "", 1},
        CommandCase{{"zz"}, CommandAction::NativeFile, "zz", 0},
        CommandCase{{" Z"}, CommandAction::NativeFile, " Z", 0},
        CommandCase{{"C:\\pos\\bon 1.txt", "1"}, CommandAction::NativeFile, "C:\\pos\\bon 1.txt", 1},
        CommandCase{{"bonuri/bon.txt", "-2"}, CommandAction::NativeFile, "bonuri/bon.txt", -2}));

}  // namespace
}  // namespace zorvane
