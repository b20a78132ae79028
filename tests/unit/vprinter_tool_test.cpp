// The vprinter command-line tool, run as its own process.
#include <gtest/gtest.h>

#include "support/programs.h"
#include "support/test_folder.h"
#include "vprinter/faults.h"
#include "vprinter/state_file.h"
#include "vprinter/zekafp.h"

namespace {

using platform::Variant;
using namespace vprinter;

// Each test gets its own TestFolder, and the in-process printer objects and the tool process both
// work on its "vprinter" subfolder, so state written by one is what the other reads.
class VprinterToolTest : public ::testing::Test {
 protected:
  // The parameters are taken by value so "--output <folder>/out.txt" can be put in front without
  // touching the caller's list; the tool writes its report there for Output to read. The result is
  // the process's exit code: the tests expect 0 for success and 2 for bad usage.
  int Tool(std::vector<std::string> parameters) {
    parameters.insert(parameters.begin(), {"--output", folder / "out.txt"});
    return testing_support::RunAndWait(testing_support::ProgramPath(testing_support::Executable("vprinter")),
                                       parameters, folder.text());
  }
  std::string Output() { return folder.Read("out.txt"); }
  // Builds a new printer object for every call, so each call starts from what is stored in the
  // folder. The member's own result is dropped and overwritten by the errorCode reading, which is
  // what is returned.
  int Call(const std::string& member, std::vector<Variant> args) {
    auto printer = CreateZekaFP(folder / "vprinter");
    Variant result;
    std::string error;
    printer->Invoke(member, platform::InvokeKind::Get, args, result, error);
    std::vector<Variant> none;
    printer->Invoke("errorCode", platform::InvokeKind::Get, none, result, error);
    return static_cast<int>(result.integer);
  }
  // EXPECT rather than ASSERT, because ASSERT cannot return a value; a failed load still yields a
  // default-constructed state.
  PrinterState State() {
    PrinterState state;
    EXPECT_TRUE(LoadState(folder / "vprinter", state));
    return state;
  }
  // One complete fiscal receipt: 2.000 × 3.50 = 7.00 sold, 10.00 paid in cash, 3.00 change. The
  // backtick splits the name from the unit "KG", as the journal JSON shows.
  void SellOneReceipt() {
    ASSERT_EQ(Call("SendCommandDirect", {Variant::Str("01;0000;0;0;1")}), 0);
    ASSERT_EQ(Call("SellFreeEx", {Variant::Str("Paine \"alba\"`KG"), Variant::Int(1), Variant::Str("3.50"),
                                  Variant::Str("2.000"), Variant::Str("0.00"), Variant::Int(0)}),
              0);
    ASSERT_EQ(
        Call("PaymentEx", {Variant::Str("10.00"), Variant::Int(0), Variant::Int(0), Variant::Int(0), Variant::Int(0)}),
        0);
    ASSERT_EQ(Call("Terminatebon", {Variant::Int(1)}), 0);
  }

  testing_support::TestFolder folder;
};

TEST_F(VprinterToolTest, ResetGivesAFreshPrinterWithTheGivenCounters) {
  // A sale first makes the journal non-empty, so the reset's clearing of it can be seen.
  SellOneReceipt();
  ASSERT_EQ(Tool({"reset", "--not-fiscalized", "--counter", "40", "--receipt-number", "7", "--z", "12",
                  "--clock-offset", "-3600"}),
            0);
  PrinterState state = State();
  EXPECT_FALSE(state.fiscalized);
  EXPECT_EQ(state.counter, 40);
  EXPECT_EQ(state.receiptNumber, 7);
  EXPECT_EQ(state.lastZ, 12);
  EXPECT_EQ(state.clockOffset, -3600);
  EXPECT_TRUE(state.journal.empty());
  // "--z" without a value is a usage error, exit code 2.
  EXPECT_EQ(Tool({"reset", "--z"}), 2);
}

// The printer object stays alive across the tool run, so it must pick up the state the reset
// wrote.
TEST_F(VprinterToolTest, AResetIsSeenByAPrinterObjectInUse) {
  auto printer = CreateZekaFP(folder / "vprinter");
  auto call = [&](const std::string& member, std::vector<Variant> args) {
    Variant result;
    std::string error;
    EXPECT_TRUE(printer->Invoke(member, platform::InvokeKind::Get, args, result, error)) << error;
    return result;
  };
  call("SendCommandDirect", {Variant::Str("01;0000;0;0;1")});
  ASSERT_EQ(call("errorCode", {}).integer, 0);
  ASSERT_EQ(Tool({"reset", "--receipt-number", "7"}), 0);
  // The receipt open before the reset is gone, and the next one is number 8.
  call("SendCommandDirect", {Variant::Str("01;0000;0;0;1")});
  // A zero errorCode here shows that opening a receipt was not refused because of the receipt
  // opened before the reset.
  EXPECT_EQ(call("errorCode", {}).integer, 0);
  EXPECT_EQ(State().receiptNumber, 7);
  EXPECT_TRUE(State().open.has_value());
}

TEST_F(VprinterToolTest, ShowTellsTheState) {
  ASSERT_EQ(Call("SendCommandDirect", {Variant::Str("01;0000;0;0;1")}), 0);
  ASSERT_EQ(Tool({"show"}), 0);
  // The labels are matched with their padding, so a change in column width breaks these checks.
  EXPECT_NE(Output().find("factory number:    ZK100001"), std::string::npos) << Output();
  EXPECT_NE(Output().find("open receipt:      fiscal"), std::string::npos) << Output();
  EXPECT_NE(Output().find("faults:            none"), std::string::npos) << Output();
}

TEST_F(VprinterToolTest, JournalAsTextAndJson) {
  SellOneReceipt();
  ASSERT_EQ(Tool({"journal"}), 0);
  EXPECT_NE(Output().find("=== fiscal nr. 1, receipt 1, Z 1"), std::string::npos) << Output();
  EXPECT_NE(Output().find("BON FISCAL NR. 1"), std::string::npos) << Output();
  ASSERT_EQ(Tool({"journal", "--json"}), 0);
  const std::string json = Output();
  // The JSON is matched as exact text, so key order, escaping and the number of decimals (two for
  // money, three for quantity) all matter.
  EXPECT_NE(json.find("\"kind\":\"fiscal\",\"number\":1,\"receiptNumber\":1,\"z\":1,"), std::string::npos) << json;
  EXPECT_NE(
      json.find("{\"kind\":\"sale\",\"name\":\"Paine \\\"alba\\\"\",\"unit\":\"KG\",\"vat\":\"A\",\"department\":0,"
                "\"price\":3.50,\"quantity\":2.000,\"adjustment\":0.00,\"value\":7.00}"),
      std::string::npos)
      << json;
  EXPECT_NE(
      json.find("\"payments\":[{\"type\":0,\"name\":\"NUMERAR\",\"amount\":10.00}],\"total\":7.00,\"change\":3.00}"),
      std::string::npos)
      << json;
}

TEST_F(VprinterToolTest, FaultsAreSetAndCleared) {
  // Each fault command adds to the stored faults; all five are still present afterwards.
  ASSERT_EQ(Tool({"fault", "offline"}), 0);
  ASSERT_EQ(Tool({"fault", "paper-out"}), 0);
  ASSERT_EQ(Tool({"fault", "power-cut-after", "3"}), 0);
  ASSERT_EQ(Tool({"fault", "error", "PaymentEx", "114", "2"}), 0);
  ASSERT_EQ(Tool({"fault", "delay", "5"}), 0);
  Faults faults;
  ASSERT_TRUE(LoadFaults(folder / "vprinter", faults));
  EXPECT_TRUE(faults.offline);
  EXPECT_TRUE(faults.paperOut);
  EXPECT_EQ(faults.powerCutAfter, 3);
  ASSERT_EQ(faults.errors.size(), 1u);
  EXPECT_EQ(faults.errors[0].member, "PaymentEx");
  EXPECT_EQ(faults.errors[0].code, 114);
  EXPECT_EQ(faults.delayMs, 5);
  // The faults take effect on a printer object created after they were written.
  EXPECT_EQ(Call("GetBonNumber", {}), 3);

  // Clearing by name removes only that fault, clearing without a name restores a default Faults,
  // and an unknown fault name exits with 2.
  ASSERT_EQ(Tool({"fault", "clear", "offline"}), 0);
  ASSERT_TRUE(LoadFaults(folder / "vprinter", faults));
  EXPECT_FALSE(faults.offline);
  EXPECT_TRUE(faults.paperOut);
  ASSERT_EQ(Tool({"fault", "clear"}), 0);
  ASSERT_TRUE(LoadFaults(folder / "vprinter", faults));
  EXPECT_EQ(faults, Faults());
  EXPECT_EQ(Tool({"fault", "sideways"}), 2);
}

TEST_F(VprinterToolTest, ClockMovesThePrinterClock) {
  ASSERT_EQ(Tool({"clock", "90000"}), 0);
  EXPECT_EQ(State().clockOffset, 90000);
}

}  // namespace
