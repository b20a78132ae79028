// The direct serial link: frames, answer text, the open/close sequence and the
// bounded wait for the answer, over a scripted port.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "device/serial_link.h"
#include "platform/serial_port.h"
#include "support/answering_port.h"
#include "support/device_fixture.h"
#include "support/programs.h"
#include "vprinter/model.h"
#include "vprinter/serial_responder.h"

namespace {

using testing_support::ProcessEnded;

// Tests the direct serial link to the printer and the virtual printer's answering side: how
// commands are framed, how received bytes become answer text, how port names map to devices, and
// how opening, closing and sending behave. SerialLinkTest replaces the server's port factory with
// one that records each open and hands out a ScriptedPort backed by a shared PortRecord. A test
// can therefore script arrivals and still inspect the writes and the close after the link has
// released the port. Pauses and waits are measured through the fixture clock's slept milliseconds.
// Hex runs bytes through the link's own answer-text writer, so expected frames read as spaced
// two-digit hexadecimal.
std::string Hex(const std::string& bytes) {
  std::string text;
  zorvane::AppendAnswerText(text, bytes);
  return text;
}

// One expected frame per command. The expected text ends in a blank because the answer text
// follows every byte with one.
struct FrameCase {
  std::string command;
  std::string frame;  // hexadecimal, as the answer text writes bytes
};

class SerialFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(SerialFrameTest, HasLengthSequenceChecksumAndEnd) {
  // The cases include checksums 0x00 and 0xFF, so both ends of the checksum's encoding are
  // checked.
  EXPECT_EQ(Hex(zorvane::SerialFrame(GetParam().command)), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SerialFrameTest,
    testing::Values(FrameCase{"0123456789", "02 2C 21 30 31 32 33 34 35 36 37 38 39 30 3C 0A "},
                    FrameCase{"|J0;N;000005;000005;",
                              "02 36 21 7C 4A 30 3B 4E 3B 30 30 30 30 30 35 3B 30 30 30 30 30 35 3B 35 3F 0A "},
                    FrameCase{"q", "02 23 21 71 37 33 0A "},
                    FrameCase{"AD", "02 24 21 41 44 30 30 0A "},   // checksum 0x00
                    FrameCase{"\xFD", "02 23 21 FD 3F 3F 0A "}));  // checksum 0xFF

TEST(SerialAnswerText, WritesEachNonZeroByteAsTwoDigitsAndABlank) {
  std::string text = "02 ";
  // The explicit length of 4 is needed: without it the constructor would stop at the embedded zero
  // byte. That zero then produces no text at all, and the result is appended after the existing
  // "02 " prefix.
  zorvane::AppendAnswerText(text, std::string("\xE3\x00\x0A\x7F", 4));
  EXPECT_EQ(text, "02 E3 0A 7F ");
}

TEST(SerialPortNames, NumberAndDevicePath) {
  // Only a case-insensitive COM prefix followed by nothing but digits yields a number. A bare
  // "COM", trailing letters or another prefix all give 0.
  EXPECT_EQ(platform::SerialPortNumber("COM7"), 7);
  EXPECT_EQ(platform::SerialPortNumber("com12"), 12);
  EXPECT_EQ(platform::SerialPortNumber("COM"), 0);
  EXPECT_EQ(platform::SerialPortNumber("COM1x"), 0);
  EXPECT_EQ(platform::SerialPortNumber("LPT1"), 0);
  // A name that is not a COM port has no device path.
  EXPECT_EQ(platform::SerialDevicePath("LPT1", ""), "");
  testing_support::TestFolder folder;
  // Off Windows, COMn maps to /dev/ttyS(n-1), so COM7 becomes ttyS6. Once a file named after the
  // port exists in the given folder, that file's path is used instead.
  if (testing_support::OnWindows()) {
    EXPECT_EQ(platform::SerialDevicePath("COM7", folder.text()), "\\\\.\\COM7");
  } else {
    EXPECT_EQ(platform::SerialDevicePath("COM7", folder.text()), "/dev/ttyS6");
    folder.Write("COM7", "");
    EXPECT_EQ(platform::SerialDevicePath("COM7", folder.text()), folder / "COM7");
  }
}

TEST(SerialPortNames, AMissingPortDoesNotOpen) {
  testing_support::TestFolder folder;
  // Neither a COM number with no device or file behind it, nor a non-COM name, opens a port.
  EXPECT_EQ(platform::OpenSerialPort("COM199", 115200, folder.text()), nullptr);
  EXPECT_EQ(platform::OpenSerialPort("PRN", 115200, folder.text()), nullptr);
}

// A port whose received bytes arrive in scripted chunks, one chunk per poll.
struct PortRecord {
  // Every Write appends here, so a test sees the whole byte stream the link sent, in order.
  std::string written;
  std::deque<std::string> arriving;
  std::string dropped;  // read by the close
  // Set by the port's destructor, so it records that the link destroyed the port. Because the
  // record is shared, it stays readable after the destruction.
  bool closed = false;
};

class ScriptedPort : public platform::SerialPort {
 public:
  explicit ScriptedPort(std::shared_ptr<PortRecord> record) : record_(std::move(record)) {}
  ~ScriptedPort() override { record_->closed = true; }
  // Writes never fail here, so the tests cover only the link's reading and timing paths.
  bool Write(std::string_view bytes) override {
    record_->written += bytes;
    return true;
  }
  // An empty chunk is one poll that finds nothing.
  std::size_t BytesWaiting() override {
    if (record_->arriving.empty()) return 0;
    // The size of the front chunk is reported without consuming it. An empty front chunk is
    // consumed here, so the poll after it moves on: arrivals {"A", "", "B"} read A, then give one
    // poll of 0, then B.
    if (record_->arriving.front().empty()) {
      record_->arriving.pop_front();
      return 0;
    }
    return record_->arriving.front().size();
  }
  std::string Read(std::size_t count) override {
    if (record_->arriving.empty()) return "";
    // The whole front chunk is popped even when count is smaller than the chunk. A reader is
    // therefore expected to ask for the size BytesWaiting reported.
    std::string chunk = record_->arriving.front().substr(0, count);
    record_->arriving.pop_front();
    return chunk;
  }

 private:
  // Shared with the fixture's ports list, so the record outlives the port the link owns.
  std::shared_ptr<PortRecord> record_;
};

class SerialLinkTest : public testing_support::DeviceFixture {
 protected:
  SerialLinkTest() {
    server.device.portName = "COM3";
    server.device.baudRate = 115200;
    // The name and baud are recorded before availability is checked, so a failed open still shows
    // up in opened.
    server.device.openSerialPort = [this](const std::string& name, int baud) -> std::unique_ptr<platform::SerialPort> {
      opened.push_back(name + "@" + std::to_string(baud));
      if (!portAvailable) return nullptr;
      ports.push_back(std::make_shared<PortRecord>());
      return std::make_unique<ScriptedPort>(ports.back());
    };
  }

  // Only valid after at least one successful open, since it dereferences the last record.
  PortRecord& port() { return *ports.back(); }

  bool portAvailable = true;
  std::vector<std::string> opened;
  std::vector<std::shared_ptr<PortRecord>> ports;
};

TEST_F(SerialLinkTest, OpenUsesTheRecordedPortAndPauses) {
  zorvane::OpenSerialLink(server);
  EXPECT_EQ(opened, std::vector<std::string>{"COM3@115200"});
  // Opening alone pauses 250 ms and shows no message box.
  EXPECT_EQ(clock.SleptMs(), 250);
  EXPECT_TRUE(ui.boxes.empty());
}

// A failed open shows one error box with no timeout and no exit option, then ends the server
// without writing a log file.
TEST_F(SerialLinkTest, APortThatDoesNotOpenEndsTheServerWithItsMessage) {
  portAvailable = false;
  // The fixture turns ending the process into a ProcessEnded exception, so reaching FAIL means the
  // link carried on after the failure.
  try {
    zorvane::OpenSerialLink(server);
    FAIL() << "the server did not end";
  } catch (const ProcessEnded&) {
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Eroare");
  EXPECT_EQ(ui.boxes[0].text, "Configurare COM/PORT Incorecta\r\nInchidem Aplicatia");
  EXPECT_EQ(ui.boxes[0].timeoutMs, 0);
  EXPECT_FALSE(ui.boxes[0].exitOption);
  EXPECT_FALSE(folder.Exists("log.log"));
}

TEST_F(SerialLinkTest, CloseSendsItsBytesDropsWhatWaitsAndClosesOnce) {
  zorvane::OpenSerialLink(server);
  // Bytes left waiting before the close, so the test can check that the close drains them.
  port().arriving = {"\x06\x06"};
  const std::int64_t before = clock.SleptMs();
  zorvane::CloseSerialLink(server);
  // The close writes three control bytes, drains the waiting input and destroys the port, taking
  // 75 ms of pauses in all.
  EXPECT_EQ(port().written, "\x18\x17\x04");
  EXPECT_TRUE(port().arriving.empty());
  EXPECT_TRUE(port().closed);
  EXPECT_EQ(clock.SleptMs() - before, 75);
  // A second close finds no open link, so it neither sleeps nor writes.
  zorvane::CloseSerialLink(server);  // not open: nothing
  EXPECT_EQ(clock.SleptMs() - before, 75);
}

TEST_F(SerialLinkTest, OpeningAgainClosesTheOpenLinkFirst) {
  zorvane::OpenSerialLink(server);
  zorvane::OpenSerialLink(server);
  ASSERT_EQ(ports.size(), 2u);
  // The first port received the full close sequence before the second open, and only the new port
  // stays open.
  EXPECT_EQ(ports[0]->written, "\x18\x17\x04");
  EXPECT_TRUE(ports[0]->closed);
  EXPECT_FALSE(ports[1]->closed);
}

TEST_F(SerialLinkTest, CollectsTheAnswerUntilTheEndMarkerSplitOverTwoReads) {
  zorvane::OpenSerialLink(server);
  // Three polls: a data chunk ending in 0x02, an empty poll, then the rest of the end marker. The
  // explicit length of 9 keeps the embedded zero byte, which the answer text then leaves out.
  port().arriving = {std::string("\x02SAB\x00X\xE3\x0A\x02", 9), "", "%\x03"};
  const std::int64_t before = clock.SleptMs();
  const std::optional<std::string> answer = zorvane::SendSerialCommand(server, "|J0;N;000001;000001;");
  EXPECT_EQ(port().written, zorvane::SerialFrame("|J0;N;000001;000001;"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "02 53 41 42 58 E3 0A 02 25 03 ");
  // One 25 ms pause after the write, then three looks (chunk, empty poll, chunk) of 250 + 25 ms
  // each: 25 + 3 × 275 = 850 ms.
  EXPECT_EQ(clock.SleptMs() - before, 25 + 3 * (250 + 25));
}

TEST_F(SerialLinkTest, ASilentPrinterIsGivenUpOnWithALogLine) {
  zorvane::OpenSerialLink(server);
  // Only two bytes arrive, and no end marker follows.
  port().arriving = {"\x02S"};
  const std::int64_t before = clock.SleptMs();
  EXPECT_FALSE(zorvane::SendSerialCommand(server, "|J0;N;000004;000004;").has_value());
  // The bound runs from the last byte that arrived.
  EXPECT_GE(clock.SleptMs() - before, 25 + 250 + zorvane::kSerialAnswerTimeoutMs);
  // The upper bound leaves room for at most about one more look past the bound.
  EXPECT_LT(clock.SleptMs() - before, 25 + 250 + zorvane::kSerialAnswerTimeoutMs + 300);
  const std::string log = folder.Read("log.log");
  EXPECT_NE(log.find("Legatura seriala COM3: raspuns incomplet la comanda \"|J0;N;000004;000004;\" dupa 10 s"),
            std::string::npos)
      << log;
  // The count in the log matches the two bytes that did arrive.
  EXPECT_NE(log.find("(2 octeti primiti); nu se scrie nimic"), std::string::npos) << log;
}

// A line that keeps sending bytes and never the end of an answer (a wrong baud rate,
// another device on the port).
struct EndlessCase {
  const char* name;
  // Size of the run of 0x55 bytes the AnsweringPort is given.
  std::size_t bytesPerLook;
  std::int64_t minMs, maxMs;  // how long the wait lasts
  const char* logged;
};

class EndlessAnswerTest : public SerialLinkTest, public testing::WithParamInterface<EndlessCase> {};

// Two bounds end an endless answer: the total time and the total size. With 256 KiB per look, four
// looks reach exactly 1048576 bytes, which is not yet over the limit. The fifth reaches 1310720
// bytes, so the wait ends at 25 + 5 × 275 ms. With 100 bytes per look and the 60 s total the log
// names, 25 + 218 × 275 = 59975 ms is still inside it. The 219th look ends it with 21900 bytes.
TEST_P(EndlessAnswerTest, IsGivenUpOnWithinItsBoundWithALogLine) {
  std::vector<std::string> written;
  // The factory is replaced for this test alone. The name and baud are ignored, and the writes go
  // to the local vector.
  server.device.openSerialPort = [&](const std::string&, int) -> std::unique_ptr<platform::SerialPort> {
    return std::make_unique<testing_support::AnsweringPort>(std::string(GetParam().bytesPerLook, '\x55'), written,
                                                            true);
  };
  zorvane::OpenSerialLink(server);
  const std::int64_t before = clock.SleptMs();
  EXPECT_FALSE(zorvane::SendSerialCommand(server, "|J0;N;000004;000004;").has_value());
  EXPECT_GE(clock.SleptMs() - before, GetParam().minMs);
  EXPECT_LE(clock.SleptMs() - before, GetParam().maxMs);
  const std::string log = folder.Read("log.log");
  EXPECT_NE(log.find(std::string("Legatura seriala COM3: raspuns incomplet la comanda \"|J0;N;000004;000004;\" ") +
                     GetParam().logged),
            std::string::npos)
      << log;
}

// Every look takes 250 + 25 ms after the first 25.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EndlessAnswerTest,
    testing::Values(EndlessCase{"ForAMinuteInAll", 100, zorvane::kSerialAnswerTotalMs,
                                25 + zorvane::kSerialAnswerTotalMs + 275, "dupa 60 s in total (21900 octeti primiti)"},
                    EndlessCase{"PastOneMebibyte", 256 * 1024, 25 + 5 * 275, 25 + 5 * 275,
                                "dupa 1310720 octeti primiti, peste limita de 1048576; nu se scrie nimic"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sending with no open link is only logged: no port is opened on demand, and nothing is written.
TEST_F(SerialLinkTest, SendingWithoutAnOpenLinkIsLoggedAndSendsNothing) {
  EXPECT_FALSE(zorvane::SendSerialCommand(server, "q").has_value());
  EXPECT_TRUE(opened.empty());
  EXPECT_NE(folder.Read("log.log").find("Legatura seriala COM3: nu este deschisa"), std::string::npos);
}

}  // namespace

// The virtual printer's side of the link.
namespace {

// The reader must skip the close bytes, a frame whose checksum fails and a lone start byte. It
// must also join a frame split across two Add calls, and give nothing until a whole valid frame is
// buffered.
TEST(SerialResponder, TakesWholeValidFramesOutOfNoiseAndSplitArrivals) {
  vprinter::FrameReader reader;
  const std::string frame = zorvane::SerialFrame("|J0;N;000002;000002;");
  std::string damaged = zorvane::SerialFrame("q");
  damaged[4] ^= 1;  // checksum no longer matches
  // The stray "\x02" directly before the partial frame checks that a start byte followed by
  // another start byte lets the reader resynchronise on the second.
  reader.Add("\x18\x17\x04" + damaged + "\x02" + frame.substr(0, 7));
  EXPECT_FALSE(reader.Next().has_value());
  // The second Add completes the split frame and appends a further whole frame. Both then come out
  // in arrival order, and nothing is left after them.
  reader.Add(frame.substr(7) + zorvane::SerialFrame("q"));
  EXPECT_EQ(reader.Next(), std::optional<std::string>("|J0;N;000002;000002;"));
  EXPECT_EQ(reader.Next(), std::optional<std::string>("q"));
  EXPECT_FALSE(reader.Next().has_value());
}

// Three fiscal documents numbered 1 to 3, each with a text line and an empty line. Document 2's
// lines are then replaced, so its second line holds a two-byte UTF-8 letter.
vprinter::PrinterState StateWithDocuments() {
  vprinter::PrinterState state;
  for (int number = 1; number <= 3; ++number) {
    vprinter::Document document;
    document.kind = "fiscal";
    document.number = number;
    document.lines = {"DOC " + std::to_string(number), ""};
    state.journal.push_back(document);
  }
  state.journal[1].lines = {"AB",
                            "\xC8\x98"
                            "a"};  // Ș, sent as Ş in Windows-1250
  return state;
}

struct AnswerCase {
  std::string command;
  std::string answer;
};

class SerialResponderAnswer : public testing::TestWithParam<AnswerCase> {};

// A journal read of one number gives one record per line of that document, the empty line
// included, then the closing record. A number with no document, or a command that is not a journal
// read, gives only the closing part.
TEST_P(SerialResponderAnswer, HasOneRecordPerLineAndTheClosingRecord) {
  EXPECT_EQ(Hex(vprinter::SerialAnswer(StateWithDocuments(), GetParam().command)), GetParam().answer);
}

// Records: 02 'S' two counting digits, the line, 0x30 + the nibbles of its XOR, 0A.
INSTANTIATE_TEST_SUITE_P(
    Commands, SerialResponderAnswer,
    testing::Values(
        AnswerCase{"|J0;N;000002;000002;", "02 53 30 31 41 42 30 33 0A 02 53 30 32 AA 61 3C 3B 0A 02 25 03 "},
        AnswerCase{"|J0;N;000003;000003;", "02 53 30 31 44 4F 43 20 33 35 3B 0A 02 53 30 32 30 30 0A 02 25 03 "},
        AnswerCase{"|J0;N;000009;000009;", "0A 02 25 03 "}, AnswerCase{"q", "0A 02 25 03 "}));

}  // namespace
