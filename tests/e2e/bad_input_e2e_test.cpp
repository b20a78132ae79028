// Files no point-of-sale program should write, printed by the real server
// ("zorvane.dat <file> 0") on the virtual printer: binary bytes, a megabyte on one
// line, only carriage returns, a hundred fields, amounts that do not fit. The server
// never crashes or hangs on them; each ends in bad or error with its error answers,
// nothing is printed, and a good receipt after them prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;

struct BadInput {
  const char* name;
  std::string bytes;
  const char* folder;    // where the file ends: bad or error
  std::size_t annulled;  // receipts the printer annulled
};

std::string HundredFields() {
  std::string line = "T|x";
  for (int i = 0; i < 98; ++i) line.append(1, '|').append(std::to_string(i));
  return line.append("\r\n");
}

const BadInput kInputs[] = {
    {"binary.txt", std::string("\x01\x02\xFF\xFE\x00\x7F garbage\x00\r\n", 17), "bad", 0},
    {"zerobyte.txt", std::string("\x00V|Apa|1|1|1|0|0|0\r\n", 20), "bad", 0},
    {"megabyte.txt", std::string(1 << 20, '|').insert(0, "V").append("\r\n"), "bad", 0},
    {"onlycr.txt", "\r\r\r\r", "bad", 0},
    {"hundred.txt", HundredFields(), "bad", 0},
    {"huge.txt", "V|Apa|1|99999999999999999999|1|0|0|0\r\n", "bad", 0},
    {"negative.txt", "V|Apa|1|-5.00|1|0|0|0\r\n", "bad", 0},
    {"hugepay.txt", "V|Apa|1|5.00|1|0|0|0\r\nP|0|1e17\r\n", "bad", 0},
    {"invalidutf8.txt", "T|\xC3\x28\xA0\xA1\r\n", "bad", 0},
    {"novat.txt", "V|Apa|7|5.00|1|0|0|0\r\n", "error", 1},
};

class BadInputEndToEnd : public testing::TestWithParam<BadInput> {
 protected:
  TestFolder folder;
  NativeInstallation server{folder};
};

TEST_P(BadInputEndToEnd, EndsInBadOrErrorWithItsAnswersAndTheNextReceiptPrints) {
  const BadInput& input = GetParam();
  folder.Write(std::string("Bonuri/") + input.name, input.bytes);

  ASSERT_EQ(server.PrintFile(input.name), 0);

  EXPECT_THAT(server.FilesLeft(), IsEmpty());
  EXPECT_THAT(server.Archived(input.folder), SizeIs(1));
  EXPECT_THAT(folder.Read("raspuns.txt"), HasSubstr("bon=EROARE\r\n"));
  const std::string answer = folder.Read(std::string("Raspuns/") + input.name);
  EXPECT_THAT(answer, testing::StartsWith("ERR\r\n"));
  const std::string journal = server.Journal();
  EXPECT_THAT(JournalDocuments(journal, "fiscal"), IsEmpty()) << journal;
  EXPECT_THAT(JournalDocuments(journal, "annulled"), SizeIs(input.annulled)) << journal;

  server.WriteReceipt("bun.txt", {"V|Paine|1|2.50|1|0|0|0", "P|0|0"});
  ASSERT_EQ(server.PrintFile("bun.txt"), 0);
  EXPECT_THAT(JournalDocuments(server.Journal(), "fiscal"), SizeIs(1));
  EXPECT_THAT(server.Archived("done"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputEndToEnd, testing::ValuesIn(kInputs), [](const auto& info) {
  std::string name = info.param.name;
  return name.substr(0, name.find('.'));
});

// A folder named like a receipt is no receipt: the running server leaves it alone and
// prints the file dropped beside it.
TEST(BadInputRunningServer, FolderNamedLikeAReceiptIsLeftAlone) {
  TestFolder folder;
  NativeInstallation server{folder};
  platform::MakeDirectory(platform::PathOf(folder / (std::string("Bonuri") + platform::PathSeparator() + "dosar.txt")));
  testing_support::BackgroundServer running(folder);
  ASSERT_TRUE(testing_support::WaitFor([&] { return folder.Exists("fprwincounter"); }, 20000));
  server.WriteReceipt("bon1.txt", {"V|Paine|1|2.50|1|0|0|0", "P|0|0"});

  const bool answered = testing_support::WaitFor(
      [&] { return folder.Exists("Raspuns/bon1.txt") && !server.Archived("done").empty(); }, 20000);
  platform::SystemClock().SleepMs(1000);
  running.End();

  ASSERT_TRUE(answered) << folder.Read("log.log");
  EXPECT_TRUE(platform::IsDirectory(
      platform::PathOf(folder / (std::string("Bonuri") + platform::PathSeparator() + "dosar.txt"))));
  EXPECT_THAT(JournalDocuments(server.Journal(), "fiscal"), SizeIs(1));
  EXPECT_THAT(server.Archived("bad"), IsEmpty());
}

}  // namespace
