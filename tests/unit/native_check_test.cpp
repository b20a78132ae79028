/*
 * Tests how native receipt files are checked and rewritten before printing. Small parameterised
 * suites cover single pieces: recognising numbers, classifying lines into a receipt kind, mapping
 * VAT and payment codes, detecting and converting text encodings, and splitting text into lines.
 * Fixture tests run CheckAndMapFile on real files in a temporary folder and check the rewritten
 * file, the first log line and the syntax-error box shown through a recording operator. Later
 * suites check the range limits ReceiptFault applies to mapped lines, a very long line of bars,
 * and the rule that a file is mapped only once and waits unmapped when its mapped copy cannot be
 * written.
 */
#include "receipts/native_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "receipts/native_text.h"
#include "server/server.h"
#include "support/test_folder.h"

namespace {

using testing_support::TestFolder;
using zorvane::NativeEncoding;
using zorvane::ReceiptKind;

// --- numbers --------------------------------------------------------------------

struct NumberCase {
  std::string text;
  bool number;
};

// Each case pairs a text with whether IsNumber should accept it.
class IsNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IsNumberTest, AcceptsSignedDecimalsWithPointOrComma) {
  // The cases show that spaces anywhere are ignored, one leading sign is allowed, and at least one
  // digit is needed with at most one point or comma. Thus " 1 2 , 5 " and "+3." pass, while ".",
  // "+-5", "1,2.3" and "1e3" fail.
  EXPECT_EQ(zorvane::IsNumber(GetParam().text), GetParam().number) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Numbers, IsNumberTest,
                         ::testing::Values(NumberCase{"0", true}, NumberCase{"12.50", true}, NumberCase{"2,5", true},
                                           NumberCase{"-10", true}, NumberCase{"+3.", true}, NumberCase{".5", true},
                                           NumberCase{" 1 2 , 5 ", true}, NumberCase{"", false},
                                           NumberCase{"  ", false}, NumberCase{".", false}, NumberCase{"-", false},
                                           NumberCase{"2.5.1", false}, NumberCase{"1,2.3", false},
                                           NumberCase{"5-", false}, NumberCase{"+-5", false}, NumberCase{"A", false},
                                           NumberCase{"1e3", false}));

// --- kinds ----------------------------------------------------------------------

struct KindCase {
  std::vector<std::string> lines;
  ReceiptKind kind;
};

class KindTest : public ::testing::TestWithParam<KindCase> {};

// The cases show that a Special line makes the file Special, and a valid C line makes it Buyer
// whatever else is there, even a bad line. Otherwise any bad line makes it Bad, and comments,
// empty lines and valid lines leave it Normal.
TEST_P(KindTest, LastRuleDecides) { EXPECT_EQ(zorvane::CheckNativeLines(GetParam().lines), GetParam().kind); }

// Field counts come from the cases: V needs seven fields, S five, R six, U and P three. A
// lower-case letter is accepted, and a leading space or a multi-letter command is Bad.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{{"V|Paine|1|2.50|2|0|0|0", "S|Paine|1|2.50|1|0", "T|text", "", "P|0|10", "P|1|0"}, zorvane::Normal},
        KindCase{{"v|x|1|2,5|1|0|0"}, zorvane::Normal}, KindCase{{"V|x|1|2.5.1|1|0|0"}, zorvane::Bad},
        KindCase{{"V|x|1|2.5|1|0"}, zorvane::Bad}, KindCase{{"S|x|1|2|1"}, zorvane::Normal},
        KindCase{{"S|x|1|2|y"}, zorvane::Bad}, KindCase{{"R|1|2|3|4|5"}, zorvane::Normal},
        KindCase{{"R|1|2|3|4"}, zorvane::Bad}, KindCase{{"U|1|10"}, zorvane::Normal},
        KindCase{{"U|x|10"}, zorvane::Bad}, KindCase{{"P|1"}, zorvane::Bad}, KindCase{{"B|123|2"}, zorvane::Normal},
        KindCase{{"B|123|ean"}, zorvane::Bad}, KindCase{{"C|RO123|Firma", "V|x|1|1|1|0|0"}, zorvane::Buyer},
        KindCase{{"C"}, zorvane::Bad}, KindCase{{"Q|1"}, zorvane::Bad}, KindCase{{";Q|1", "#Q"}, zorvane::Normal},
        KindCase{{" V|x|1|1|1|0|0"}, zorvane::Bad}, KindCase{{"|V"}, zorvane::Bad}, KindCase{{""}, zorvane::Normal},
        KindCase{{"G|x"}, zorvane::Special}, KindCase{{"z"}, zorvane::Special}, KindCase{{"\\|x"}, zorvane::Special},
        KindCase{{"\\x"}, zorvane::Bad}, KindCase{{"DISPLAY|x"}, zorvane::Bad}, KindCase{{"Xyz"}, zorvane::Bad},
        KindCase{{"VANZARE|x|1|1|1|0|0"}, zorvane::Bad}, KindCase{{"x|1"}, zorvane::Special},
        KindCase{{"%"}, zorvane::Special}, KindCase{{"V|x|1|y|1|0|0", "X|1"}, zorvane::Special},
        KindCase{{"Q", "C|RO1"}, zorvane::Buyer}, KindCase{{"C|RO1", "T|a"}, zorvane::Buyer},
        KindCase{{"X", "V|x|1|1|1|0|0"}, zorvane::Special}));

// --- mapping --------------------------------------------------------------------

struct MapCase {
  std::vector<std::pair<int, std::string>> vat;  // device group = point-of-sale code
  std::vector<std::pair<int, std::string>> pay;  // device type = point-of-sale code
  std::string line;
  std::string mapped;
};

class MapLineTest : public ::testing::TestWithParam<MapCase> {};

// The settings start empty, so only the case's entries are in the maps.
TEST_P(MapLineTest, RewritesCodesAndCollapsesEmptyFields) {
  zorvane::Settings settings;
  for (const auto& [k, code] : GetParam().vat) settings.VatMap[k] = code;
  for (const auto& [k, code] : GetParam().pay) settings.PayMap[k] = code;
  EXPECT_EQ(zorvane::MapNativeLine(GetParam().line, settings), GetParam().mapped);
}

// Traces: with VatMap{1:"9"}, "V|Lapte|9|..." becomes "V|Lapte |1|...", so the VAT code is
// replaced by its key and the name gains a blank. An unmatched code such as 5 stays, and payment
// codes match only in the same case, so "card" does not catch "CARD".
INSTANTIATE_TEST_SUITE_P(
    Mapping, MapLineTest,
    ::testing::Values(
        MapCase{{{1, "9"}}, {}, "V|Lapte|9|5.00|1|0|0|0", "V|Lapte |1|5.00|1|0|0|0"},
        MapCase{{{2, "1"}}, {}, "V|x|A|1|1|0|0", "V|x |2|1|1|0|0"},
        MapCase{{{2, "1"}}, {}, "V|x|1|1|1|0|0", "V|x |2|1|1|0|0"},
        MapCase{{{3, "B"}, {4, "B"}}, {}, "S|x|B|1|1|0", "S|x |3|1|1|0"},
        MapCase{{{0, ""}, {5, "7"}}, {}, "s|x|7|1|1", "s|x |5|1|1"},
        MapCase{{{1, "9"}}, {}, "V|x|5|1|1|0|0", "V|x |5|1|1|0|0"},
        MapCase{{{1, "c"}}, {}, "V|x|c|1|1|0|0", "V|x |1|1|1|0|0"}, MapCase{{}, {}, "V|x|1||1|0|0|", "V|x |1|1|0|0"},
        MapCase{{}, {{3, "CARD"}}, "P|CARD|12.5", "P|3|12.5"}, MapCase{{}, {{0, "0"}, {1, "0"}}, "P|0|0", "P|0|0"},
        MapCase{{}, {{4, "0"}}, "P|0|5", "P|4|5"}, MapCase{{}, {{4, "card"}}, "P|CARD|5", "P|CARD|5"},
        MapCase{{{2, "19"}}, {}, "U|0|5|19", "U|0|5|2"}, MapCase{{{3, "9"}, {4, "24"}}, {}, "U|1|10|24", "U|1|10|3"},
        MapCase{{}, {}, "U|1|10|24", "U|1|10|24"}, MapCase{{{2, "1"}}, {}, "T|text|", "T|text"},
        MapCase{{{2, "1"}}, {}, "T|a||b|||", "T|a|b"}, MapCase{{}, {}, "T|a||b", "T|a||b"},
        MapCase{{{2, "1"}}, {}, "C|RO1|1", "C|RO1|1"}, MapCase{{}, {}, "", ""}));

// --- encodings ------------------------------------------------------------------

struct EncodingCase {
  std::string bytes;
  NativeEncoding encoding;
  std::string text;  // UTF-8
};

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, DetectsDecodesAndEncodesBack) {
  // A round trip: the detected encoding decodes to UTF-8, and encoding back must give the same
  // bytes. With a BOM the mark is dropped from the text and restored on encoding.
  const EncodingCase& c = GetParam();
  EXPECT_EQ(zorvane::DetectNativeEncoding(c.bytes), c.encoding);
  EXPECT_EQ(zorvane::DecodeNativeText(c.bytes, c.encoding), c.text);
  EXPECT_EQ(zorvane::EncodeNativeText(c.text, c.encoding), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    ::testing::Values(EncodingCase{"V|Apa|1", NativeEncoding::Ansi, "V|Apa|1"},
                      EncodingCase{"T|Paine \xBA\xE3", NativeEncoding::Ansi, "T|Paine \xC5\x9F\xC4\x83"},
                      EncodingCase{"T|Paine \xC8\x99\xC4\x83", NativeEncoding::Utf8, "T|Paine \xC8\x99\xC4\x83"},
                      EncodingCase{"\xEF\xBB\xBFT|Apa", NativeEncoding::Utf8WithBom, "T|Apa"}));

struct SplitCase {
  std::string text;
  std::vector<std::string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, EndsLinesAtAnyLineBreak) {
  // "\r\n", "\n" and "\r" each end a line. A final break adds no empty line, so "" gives none and
  // "\r\n" gives one empty line.
  EXPECT_EQ(zorvane::SplitNativeLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitLinesTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\n", {"a"}},
                                           SplitCase{"a\r\n\r\nb", {"a", "", "b"}},
                                           SplitCase{"a\nb\rc\r\n", {"a", "b", "c"}}, SplitCase{"\r\n", {""}}));

// --- the whole file -------------------------------------------------------------

class RecordingOperator : public zorvane::OperatorInterface {
 public:
  std::vector<platform::BoxRequest> boxes;
  // Every box is answered 1 and recorded, so a test can count the boxes and read their contents.
  int ShowBox(const platform::BoxRequest& request, platform::Clock&) override {
    boxes.push_back(request);
    return 1;
  }
};

class CheckAndMapFileTest : public ::testing::Test {
 protected:
  TestFolder folder;
  platform::TestClock clock;
  RecordingOperator ui;
  // Declared last, so the folder, clock and operator it refers to already exist.
  zorvane::Server server{clock, ui, folder.text()};

  // These maps turn code "9" into VAT group 1 and payment "7" into type 2 in the file cases. The
  // time-out is what ExpectSyntaxBox checks.
  CheckAndMapFileTest() {
    server.settings.MSGTIMEOUT = 4000;
    server.settings.VatMap[1] = "9";
    server.settings.PayMap[2] = "7";
  }

  std::string FirstLogText() const {
    const std::string log = folder.Read("log.log");
    // Skips the 23-character time stamp and stops at the first "\r\n". A log of 23 characters or
    // fewer yields an empty string.
    return log.size() > 23 ? log.substr(23, log.find("\r\n") - 23) : std::string();
  }

  void ExpectSyntaxBox() const {
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Eroare");
    EXPECT_EQ(ui.boxes[0].text, "Format fisier gresit\r\nRog verificati sintaxa");
    EXPECT_EQ(ui.boxes[0].timeoutMs, 4000);
  }
};

struct FileCase {
  std::string input;
  ReceiptKind kind;
  std::string kindText;
  std::string output;
};

class CheckAndMapFileCaseTest : public CheckAndMapFileTest, public ::testing::WithParamInterface<FileCase> {};

// Trace of the first case: the name gains a blank, "9" becomes 1, the trailing empty field of the
// T line goes, "7" becomes 2, the empty line stays, and ";mapat\r\n" is appended. LF-only input
// comes back with "\r\n".
TEST_P(CheckAndMapFileCaseTest, RewritesInPlaceKeepingTheEncodingAndLogsTheKind) {
  const FileCase& c = GetParam();
  folder.Write("bon1.txt", c.input);
  const std::string path = folder / "bon1.txt";

  EXPECT_EQ(zorvane::CheckAndMapFile(server, path).kind, c.kind);

  EXPECT_EQ(folder.Read("bon1.txt"), c.output);
  // No "<name>.mapat" copy may be left beside the file once CheckAndMapFile returns.
  EXPECT_FALSE(folder.Exists("bon1.txt.mapat"));
  EXPECT_EQ(FirstLogText(), "Bon: " + path + " - " + c.kindText);
  if (c.kind == zorvane::Bad) {
    ExpectSyntaxBox();
  } else {
    EXPECT_TRUE(ui.boxes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckAndMapFileCaseTest,
    ::testing::Values(FileCase{"V|Lapte|9|5.00|1|0|0|0\r\nT|Multumim|\r\n\r\nP|7|0\r\n", zorvane::Normal, "Normal",
                               "V|Lapte |1|5.00|1|0|0|0\r\nT|Multumim\r\n\r\nP|2|0\r\n;mapat\r\n"},
                      FileCase{"C|RO123|Firma SRL\nV|Apa|9|3|1|0|0", zorvane::Buyer, "CUI/Bon",
                               "C|RO123|Firma SRL\r\nV|Apa |1|3|1|0|0\r\n;mapat\r\n"},
                      FileCase{"X|1|\r\n", zorvane::Special, "Special", "X|1\r\n;mapat\r\n"},
                      FileCase{"V|P\xE2ine \xBAi ap\xE3|9|1|1|0|0\r\n", zorvane::Normal, "Normal",
                               "V|P\xE2ine \xBAi ap\xE3 |1|1|1|0|0\r\n;mapat\r\n"},
                      FileCase{"V|P\xC3\xA2ine \xC8\x99i ap\xC4\x83|9|1|1|0|0\r\n", zorvane::Normal, "Normal",
                               "V|P\xC3\xA2ine \xC8\x99i ap\xC4\x83 |1|1|1|0|0\r\n;mapat\r\n"},
                      FileCase{"\xEF\xBB\xBFV|Apa|9|1|1|0|0\r\n", zorvane::Normal, "Normal",
                               "\xEF\xBB\xBFV|Apa |1|1|1|0|0\r\n;mapat\r\n"},
                      FileCase{"V|Apa|9|1|1|0|0\r\nQ|1\r\n", zorvane::Bad, "Eroare",
                               "V|Apa |1|1|1|0|0\r\nQ|1\r\n;mapat\r\n"}));

TEST_F(CheckAndMapFileTest, EmptyFileIsBadAndLeftUntouched) {
  folder.Write("bon2.txt", "");
  const std::string path = folder / "bon2.txt";

  // An empty file is Bad: it stays in place with no marker or copy added, and the syntax box is
  // shown.
  EXPECT_EQ(zorvane::CheckAndMapFile(server, path).kind, zorvane::Bad);

  EXPECT_TRUE(folder.Exists("bon2.txt"));
  EXPECT_FALSE(folder.Exists("bon2.txt.mapat"));
  EXPECT_EQ(FirstLogText(), "Bon: " + path + " - Eroare");
  ExpectSyntaxBox();
}

TEST_F(CheckAndMapFileTest, ReadNativeTextGivesUtf8LinesAndTheEncoding) {
  folder.Write("bon3.txt", "T|\xBA\r\nP|0|0\r\n");
  zorvane::NativeText text;

  // Returns true and fills the structure for a file that exists; a missing file gives false.
  ASSERT_TRUE(zorvane::ReadNativeText(folder / "bon3.txt", text));

  EXPECT_EQ(text.encoding, NativeEncoding::Ansi);
  EXPECT_EQ(text.lines, (std::vector<std::string>{"T|\xC5\x9F", "P|0|0"}));
  EXPECT_FALSE(zorvane::ReadNativeText(folder / "missing.txt", text));
}

}  // namespace

namespace {

// --- ranges ---------------------------------------------------------------------

struct FaultCase {
  std::vector<std::string> lines;  // mapped
  std::string fault;               // empty: printable
};

class ReceiptFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReceiptFaultTest, RefusesWhatThePrinterCannotTake) {
  // An empty result means printable. Otherwise the text names the line, counted from 1 over the
  // mapped lines, the field and its value as written, e.g. "linia 2: suma -10 in afara limitelor".
  EXPECT_EQ(zorvane::ReceiptFault(GetParam().lines), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReceiptFaultTest,
    ::testing::Values(FaultCase{{"V|Paine|1|2.50|2|0|0|0", "S|Paine|1|2.50|1|0", "U|1|-10|1", "P|0|10", "P|1|0"}, ""},
                      FaultCase{{"V|x|1|0|1|-1|1"}, ""},  // a price of 0 with a surcharge is a sale
                      FaultCase{{"V|x|1|9999999999.99|1|-100|0|0", "P|9|0"}, ""},
                      FaultCase{{"V|x|1|1|99999999999|0|0"}, "linia 1: cantitate 99999999999 in afara limitelor"},
                      FaultCase{{"V|x|1|99999999999999999999|1|0|0"},
                                "linia 1: pret 99999999999999999999 in afara limitelor"},
                      FaultCase{{"V|x|1|-1|1|0|0"}, "linia 1: pret -1 in afara limitelor"},
                      FaultCase{{"V|x|1|1|0|0|0"}, "linia 1: cantitate 0 in afara limitelor"},
                      FaultCase{{"V|x|1|1|-2|0|0"}, "linia 1: cantitate -2 in afara limitelor"},
                      FaultCase{{"V|x|1|5000000000|3|0|0"}, "linia 1: valoare 5000000000 x 3 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|-1000|0"}, "linia 1: procent -1000 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|-10000000000|1"}, "linia 1: ajustare -10000000000 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|4294967296"}, "linia 1: tip ajustare 4294967296 in afara limitelor"},
                      FaultCase{{"V|x|-1|1|1|0|0"}, "linia 1: grupa TVA -1 in afara limitelor"},
                      FaultCase{{"V|x|4294967297|1|1|0|0"}, "linia 1: grupa TVA 4294967297 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0|100"}, "linia 1: departament 100 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "S|x|1|1|1|40"}, "linia 2: departament 40 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "U|2|10"}, "linia 2: tip ajustare 2 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "U|1|-150"}, "linia 2: procent -150 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "P|0|-10"}, "linia 2: suma -10 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "P|0|99999999999"}, "linia 2: suma 99999999999 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "P|0|10000000000"}, "linia 2: suma 10000000000 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "P|-1|1"}, "linia 2: tip plata -1 in afara limitelor"},
                      FaultCase{{"V|x|1|1|1|0|0", "P|10|1"}, "linia 2: tip plata 10 in afara limitelor"},
                      FaultCase{{"V|x|1|1 250.00|1|0|0"}, "linia 1: numar cu spatii: 1 250.00"},
                      FaultCase{{"V|x|1| 2.50 |1|0|0"}, ""}, FaultCase{{"P|0|10"}, "bonul nu contine nicio vanzare"},
                      FaultCase{{"T|Multumim"}, "bonul nu contine nicio vanzare"},
                      FaultCase{{"; doar comentarii", "# si atat"}, "bonul nu contine nicio vanzare"},
                      FaultCase{{"C|RO1|Firma"}, "bonul nu contine nicio vanzare"}));

TEST(CollapseTest, OneMegabyteOfBarsIsMappedToOneLineInOnePass) {
  zorvane::Settings settings;
  // 1 << 20 = 1,048,576 bars. The test expects them all to collapse, leaving "T", and a V line of
  // only bars to be Bad.
  const std::string bars(1 << 20, '|');
  EXPECT_EQ(zorvane::MapNativeLine("T" + bars, settings), "T");
  EXPECT_EQ(zorvane::CheckNativeLines({"V" + bars}), zorvane::Bad);
}

}  // namespace

namespace {

class MapOnceTest : public CheckAndMapFileTest {};

// A retried file keeps its mapping: a chained map (0 -> 1, 1 -> 2) would otherwise move
// the VAT group on every try, and the names would grow a blank each time.
TEST_F(MapOnceTest, RetriedFileIsMappedOnce) {
  // Code "0" maps to group 1 and code "1" to group 2. Mapping again would move 0 to 1 and then to
  // 2, so the ";mapat" marker written on the first pass must stop later passes.
  server.settings.VatMap[1] = "0";
  server.settings.VatMap[2] = "1";
  folder.Write("bon1.txt", "V|Apa|0|1|1|0|0\r\n");
  const std::string path = folder / "bon1.txt";

  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(zorvane::CheckAndMapFile(server, path).kind, zorvane::Normal);

  // After three passes the name has one blank and the group is 1, exactly as after the first pass.
  EXPECT_EQ(folder.Read("bon1.txt"), "V|Apa |1|1|1|0|0\r\n;mapat\r\n");
}

TEST_F(MapOnceTest, FileWhoseMappedCopyCannotBeWrittenWaitsUnmapped) {
  folder.Write("bon2.txt", "V|Apa|9|1|1|0|0\r\n");
  // A directory at the copy's path makes writing the mapped copy fail.
  platform::MakeDirectory(platform::PathOf(folder / "bon2.txt.mapat"));  // the mapped copy cannot be created
  const std::string path = folder / "bon2.txt";

  const zorvane::CheckedFile checked = zorvane::CheckAndMapFile(server, path);

  // The file is not rejected: it is marked waiting, left byte for byte as it was, and logged, and
  // no box is shown.
  EXPECT_TRUE(checked.waiting);
  EXPECT_EQ(folder.Read("bon2.txt"), "V|Apa|9|1|1|0|0\r\n");
  EXPECT_NE(folder.Read("log.log").find("codurile mapate nu pot fi scrise"), std::string::npos);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MapOnceTest, NumberOutOfRangeMakesTheFileBadWithItsReason) {
  folder.Write("bon3.txt", "V|Apa|1|1|99999999999|0|0\r\n");
  const std::string path = folder / "bon3.txt";

  const zorvane::CheckedFile checked = zorvane::CheckAndMapFile(server, path);

  EXPECT_EQ(checked.kind, zorvane::Bad);
  // The range fault becomes the file's fault text and follows "Bon: <path> - " in the log, while
  // the box is still the general syntax box.
  EXPECT_EQ(checked.fault, "linia 1: cantitate 99999999999 in afara limitelor");
  EXPECT_NE(folder.Read("log.log").find("Bon: " + path + " - " + checked.fault), std::string::npos);
  ExpectSyntaxBox();
}

}  // namespace
