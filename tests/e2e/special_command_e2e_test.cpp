// Special command files printed by the real server ("zorvane.dat <file> 0") on the
// virtual printer (through COM on Windows): what each command leaves on the printer
// (its journal, counters, clock and settings), the file archived in done under the
// current Z period and the receipt answer "OK".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

std::string Sep() { return std::string(1, platform::PathSeparator()); }

struct Expected {
  const char* where;  // "journal" (JSON, the documents of one kind), "show" or "state" (the printer's state file)
  const char* kind;   // journal only: the kind of the one new document
  const char* text;   // a text the place holds
};

struct SpecialFileCase {
  const char* name;
  std::vector<std::string> lines;  // of the file "comanda.txt"
  std::vector<Expected> expected;
  const char* before = "";  // "receipt": one receipt printed first; otherwise a line run first as its own file
  const char* zFolder = NativeInstallation::kZFolder;
  friend void PrintTo(const SpecialFileCase& c, std::ostream* os) { *os << c.name; }
};

class SpecialCommandEndToEnd : public testing::TestWithParam<SpecialFileCase> {
 protected:
  std::string Printer(const std::vector<std::string>& command) {
    return testing_support::PrinterTool(folder.text(), command);
  }

  void RunBefore(const std::string& before) {
    if (before.empty()) return;
    if (before == "receipt") {
      const std::string tool = testing_support::ProgramPath(testing_support::Executable("print_receipt"));
      ASSERT_EQ(testing_support::RunAndWait(tool, {}, folder.text()), 0);
      return;
    }
    server.WriteReceipt("inainte.txt", {before});
    ASSERT_EQ(server.PrintFile("inainte.txt"), 0);
  }

  TestFolder folder;
  NativeInstallation server{folder};
};

TEST_P(SpecialCommandEndToEnd, CommandTakesEffectAndTheFileIsArchivedInDone) {
  const SpecialFileCase& c = GetParam();
  RunBefore(c.before);
  server.WriteReceipt("comanda.txt", c.lines);

  ASSERT_EQ(server.PrintFile("comanda.txt"), 0);

  const std::string journal = server.Journal();
  for (const Expected& expected : c.expected) {
    const std::string where = expected.where;
    if (where == "journal") {
      const std::vector<std::string> documents = JournalDocuments(journal, expected.kind);
      ASSERT_THAT(documents, SizeIs(1)) << journal;
      EXPECT_THAT(documents[0], HasSubstr(expected.text));
    } else if (where == "show") {
      EXPECT_THAT(Printer({"show"}), HasSubstr(expected.text));
    } else {
      EXPECT_THAT(folder.Read("vprinter" + Sep() + "state.txt"), HasSubstr(expected.text));
    }
  }
  // A special file prints no receipt, whatever lines follow its first one.
  EXPECT_THAT(JournalDocuments(journal, "fiscal"), SizeIs(std::string(c.before) == "receipt" ? 1 : 0));
  EXPECT_THAT(JournalDocuments(journal, "annulled"), IsEmpty());

  const std::vector<std::string> done =
      testing_support::NamesIn(folder / ("Bonuri" + Sep() + "done" + Sep() + c.zFolder));
  EXPECT_THAT(done, Contains(HasSubstr("comanda.txt")));
  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_THAT(folder.Read("Raspuns" + Sep() + "comanda.txt"), StartsWith("OK\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialCommandEndToEnd,
    testing::Values(
        SpecialFileCase{"DailyXReport", {"X|D"}, {{"journal", "x-report", R"("z":2,)"}}},
        SpecialFileCase{"DailyZReport",
                        {"Z"},
                        {{"journal", "z-report", R"("z":2,)"}, {"show", "", "Z reports:         2\n"}},
                        "",
                        "Z0003"},
        SpecialFileCase{"CashIn", {"+|150.50|fond"}, {{"journal", "cash-in", "150.50"}}},
        SpecialFileCase{"CashOut", {"-|50|schimb"}, {{"journal", "cash-out", "50.00"}}, "+|100"},
        SpecialFileCase{"CopyOfTheLastReceipt", {"N|U"}, {{"journal", "copy", "BON FISCAL NR. 1\""}}, "receipt"},
        SpecialFileCase{"DrawerOnlyFromTheFirstLine",
                        {"H|2", "V|Paine alba|1|2.50|1|0|0|0", "P|0|0"},
                        {{"show", "", "drawer openings:   1\n"}}},
        SpecialFileCase{
            "PrinterClock", {"A|2031-03-04 05:06:07"}, {{"show", "", "clock:             2031-03-04 05:0"}}},
        SpecialFileCase{"OperatorName",
                        {"O|Ana Pop"},
                        {{"state", "", "operator\t1\tAna Pop\t"}, {"journal", "operator-report", R"("operator":)"}}},
        SpecialFileCase{"PaymentType", {"\\|4|VOUCHER|1"}, {{"state", "", "paytype\t4\tVOUCHER\t"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
