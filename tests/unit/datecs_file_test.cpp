// Datecs and FiscalWire files converted on a scripted printer (12 Z reports made): the
// native files queued in SERVERDIR, the answers, the archived input, the waits, and a
// hand-over stopped between any two of its steps and finished after a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/datecs.h"
#include "converters/fiscal_wire.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "support/converter_fixture.h"

namespace zorvane {
namespace {

using platform::Variant;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using testing_support::Native;
using testing_support::Sep;

// The item name padded with spaces to 24 characters, the width the queued V lines give it.
const std::string kPaine = "Paine                   ";

// Datecs and FiscalWire are the input folders, and both settings end in a separator; Raspuns
// receives the answer files.
class DatecsFileTest : public testing_support::ConverterFixture {
 protected:
  DatecsFileTest() : ConverterFixture({"Datecs", "FiscalWire", "Raspuns"}) {
    server.settings.DATECS = folder / "Datecs" + Sep();
    server.settings.FISCALWIRE = folder / "FiscalWire" + Sep();
    // Five tax groups; a FiscalWire line at 9% matches taxgrp2 and shows as 2 in its queued V
    // line, while a Datecs group number such as 1 passes through.
    printer->AnswerObject("GetTaxPercents", {{"taxgrp1", Variant::Str("19.00")},
                                             {"taxgrp2", Variant::Str("9.00")},
                                             {"taxgrp3", Variant::Str("5.00")},
                                             {"taxgrp4", Variant::Str("0.00")},
                                             {"taxgrp5", Variant::Str("0.00")}});
  }
};

TEST_F(DatecsFileTest, DatecsFileIsQueuedAnsweredAndArchived) {
  // The * takes the input's base name and the date masks are filled from the server clock.
  server.settings.DATECSRASPUNS = folder / "Raspuns" + Sep() + "*_%yyyy%mm%dd.out";
  server.settings.SERIEDATECS = "DT123456";
  const std::string content = "S,1,______,_,__;Paine;250;1.000;1;;1\r\nT,1,______,_,__;0;1000;\r\nI;0;50\r\nZ;1\r\n";

  ConvertDatecsFile(server, Input("Datecs", "bon.inp", content));

  // Amounts are in hundredths: price 250 becomes 2.50 and payment 1000 becomes 10.00; the quantity
  // keeps its written text.
  EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|" + kPaine + "|1|2.50|1.000|0|0|1\r\nP|0|10.00\r\nP|0|0\r\n");
  // The command files follow once the receipt has been printed.
  EXPECT_THAT(Files("Bonuri"), ElementsAre("[DATECS]bon.inp"));
  // False while the receipt file still sits in Bonuri; deleting it stands in for its printing.
  EXPECT_FALSE(FinishPendingConversion(server));
  platform::ForceDelete(platform::PathOf(folder / "Bonuri" + Sep() + "[DATECS]bon.inp"));
  EXPECT_TRUE(FinishPendingConversion(server));
  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(2));
  for (const std::string& name : queued) {
    if (name.starts_with("bontremol.divarodesume.")) {
      EXPECT_TRUE(std::regex_match(name, std::regex("bontremol\\.divarodesume\\.20240122095341\\.[0-9]+\\.txt")));
      EXPECT_EQ(Queued(name), "+|50\r\n");
    } else {
      EXPECT_TRUE(std::regex_match(name, std::regex("bontremol\\.divarode\\.20240122095341\\.[0-9]+\\.txt")));
      EXPECT_EQ(Queued(name), "Z\r\n");
    }
  }
  EXPECT_THAT(Log(), HasSubstr("asteapta tiparirea bonului " + folder / "Bonuri" + Sep() + "[DATECS]bon.inp"));
  // Each answer line gets its sequence number and Ok, and SERIEDATECS replaces the placeholder
  // field of the S and T lines.
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon_20240122.out"),
            "S,1,DT123456;1;Ok;Paine;250;1.000;1;;\r\nT,1,DT123456;2;Ok;0;1000;\r\nI;3;Ok;0;\r\nZ;4;Ok;\r\n");
  EXPECT_THAT(Files("Raspuns"), ElementsAre("bon_20240122.out"));
  EXPECT_EQ(Archived("Datecs", "bon.inp"), content);
  EXPECT_THAT(Files("Datecs"), IsEmpty());
  // The staging folder is removed once the hand-over has finished.
  EXPECT_FALSE(platform::FileExists(platform::PathOf(ConversionStagingFolder(server))));
  // [DATECS]bon.inp ends in .inp, which a SERVERFILE mask matches, so no warning is logged, unlike
  // bon.fw in the FiscalWire case.
  EXPECT_THAT(Log(), Not(HasSubstr("SERVERFILE")));
  EXPECT_THAT(Log(), HasSubstr(" :> Datecs: " + folder / "Datecs" + Sep() + "bon.inp - convertit in " +
                               folder / "Bonuri" + Sep() + "[DATECS]bon.inp\r\n"));
}

// With no receipt line, the command file is queued at once; the unknown Q line is logged and
// skipped, and the input is still archived as it was.
TEST_F(DatecsFileTest, FileWithoutReceiptLinesQueuesOnlyItsCommandAtOnce) {
  ConvertDatecsFile(server, Input("Datecs", "z.inp", "Z;1\r\nQ;1\r\n"));

  const std::vector<std::string> queued = Files("Bonuri");
  ASSERT_THAT(queued, SizeIs(1));
  EXPECT_EQ(Queued(queued[0]), "Z\r\n");
  EXPECT_EQ(Archived("Datecs", "z.inp"), "Z;1\r\nQ;1\r\n");
  EXPECT_THAT(Log(), HasSubstr(" - linie ignorata (comanda necunoscuta: Q;1)\r\n"));
  EXPECT_THAT(Log(), HasSubstr("z.inp - convertit, fara bon\r\n"));
}

// An earlier queued file of the same name keeps the input waiting in Datecs; the wait is logged
// only once over two calls, and the next call after the queue clears converts it.
TEST_F(DatecsFileTest, WaitsWithoutHoldingWhileTheEarlierFileOfItsNameIsQueued) {
  folder.Write("Bonuri" + Sep() + "[DATECS]bon.inp", "V|x|1|1|1|0|0|0\r\n");
  const std::string input = Input("Datecs", "bon.inp", "S;Paine;250;1;1;;1\r\n");

  ConvertDatecsFile(server, input);
  ConvertDatecsFile(server, input);

  EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|x|1|1|1|0|0|0\r\n");
  EXPECT_THAT(Files("Datecs"), ElementsAre("bon.inp"));
  const std::string wait = "[DATECS]bon.inp, nu a fost inca tiparit\r\n";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";

  platform::ForceDelete(platform::PathOf(folder / "Bonuri" + Sep() + "[DATECS]bon.inp"));
  ConvertDatecsFile(server, input);
  EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|" + kPaine + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Datecs"), IsEmpty());
}

// An empty SERVERDIR leaves the input in place, with the reason logged only once.
TEST_F(DatecsFileTest, WithoutANativeFolderTheInputWaitsLoggedOnce) {
  server.settings.SERVERDIR.clear();
  const std::string input = Input("FiscalWire", "bon.txt", "S;Paine;250;1;1;;1\r\n");

  ConvertFiscalWireFile(server, input);
  ConvertFiscalWireFile(server, input);

  EXPECT_THAT(Files("FiscalWire"), ElementsAre("bon.txt"));
  EXPECT_THAT(Files("Bonuri"), IsEmpty());
  const std::string wait = "bon.txt asteapta: SERVERDIR nu este setat";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";
}

// The K buyer line becomes a C line placed first; the archived input is reordered the same way and
// its LF endings become CR LF.
TEST_F(DatecsFileTest, BuyerLinesAreMovedFirstAlsoInTheArchivedInput) {
  ConvertDatecsFile(server, Input("Datecs", "bon.inp", "S;Paine;250;1;1;;1\nK;CUI:RO123|;Firma|;Str|\n"));

  EXPECT_EQ(Queued("[DATECS]bon.inp"), "C|RO123|Firma|Str|\r\nV|" + kPaine + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
  EXPECT_EQ(Archived("Datecs", "bon.inp"), "K;CUI:RO123|;Firma|;Str|\r\nS;Paine;250;1;1;;1\r\n");
  EXPECT_THAT(Files("Datecs"), IsEmpty());
}

// Read as UTF-8, or in the ANSI code page when the bytes are not UTF-8; written as
// UTF-8 with s and t with cedilla, which the printer has.
struct EncodingCase {
  const char* name;
  std::string bytes;
  // Prints only the case name, since the bytes may not be printable.
  friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class DatecsEncodingTest : public DatecsFileTest, public testing::WithParamInterface<EncodingCase> {};

// All four spellings give one UTF-8 native file, while the archive keeps the input's own bytes.
TEST_P(DatecsEncodingTest, RomanianLettersReachTheNativeFile) {
  ConvertDatecsFile(server, Input("Datecs", "bon.inp", GetParam().bytes));

  EXPECT_EQ(Queued("[DATECS]bon.inp"),
            "V|P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83 \xC5\xA3uica      |1|2.50|1|0|0|1\r\nP|0|0\r\n");
  EXPECT_EQ(Archived("Datecs", "bon.inp"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, DatecsEncodingTest,
    testing::Values(EncodingCase{"Utf8CommaBelow", "S;P\xC3\xA2ine \xC8\x99i ap\xC4\x83 \xC8\x9Buica;250;1;1;;1\r\n"},
                    EncodingCase{"Utf8Cedilla", "S;P\xC3\xA2ine \xC5\x9Fi ap\xC4\x83 \xC5\xA3uica;250;1;1;;1\r\n"},
                    EncodingCase{"Utf8WithByteOrderMark",
                                 "\xEF\xBB\xBFS;P\xC3\xA2ine \xC8\x99i ap\xC4\x83 \xC8\x9Buica;250;1;1;;1\r\n"},
                    EncodingCase{"Ansi", "S;P\xE2ine \xBAi ap\xE3 \xFEuica;250;1;1;;1\r\n"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

// A byte-order mark promises UTF-8; bytes after it that are not still give a native file
// of valid UTF-8, never the broken bytes.
TEST_F(DatecsFileTest, ByteOrderMarkBeforeBytesThatAreNotUtf8GivesValidUtf8) {
  ConvertDatecsFile(server, Input("Datecs", "bon.inp", "\xEF\xBB\xBFS;P\xE2ine;250;1;1;;1\r\n"));

  const std::string queued = Queued("[DATECS]bon.inp");
  EXPECT_TRUE(platform::IsValidUtf8(queued)) << queued;
  // The byte that is not UTF-8 becomes the replacement character; the name keeps its width.
  EXPECT_EQ(queued, "V|P\xEF\xBF\xBDine" + std::string(19, ' ') + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
}

// With merovo.ini present, an empty answer goes to the DATECSRASPUNS folder and to Local two
// levels above it. Each deletion setting clears the files of its folder that share its extension:
// bon.ok takes alt.ok with it, and the absent y.tmp still takes x.tmp, while pastrat.txt stays.
TEST_F(DatecsFileTest, MerovoGetsAnEmptyAnswerTwiceAndItsFilesCleaned) {
  folder.Write("merovo.ini", "[merovo]\r\n");
  // Parents come before children, since each MakeDirectory call creates only the last level.
  for (const char* name : {"M", "M/a", "M/a/b", "M/Local", "M/in", "M/tmp"})
    platform::MakeDirectory(platform::PathOf(folder / Native(name)));
  for (const char* name : {"M/in/bon.ok", "M/in/alt.ok", "M/in/pastrat.txt", "M/tmp/x.tmp"})
    folder.Write(Native(name), "x");
  server.settings.DATECSRASPUNS = folder / Native("M/a/b/*.out");
  server.settings.DATECSSTERGE = folder / Native("M/in/bon.ok");
  server.settings.DATECSSTERGE2 = folder / Native("M/tmp/y.tmp");
  server.settings.DATECSSTERGE3 = folder / Native("M/in/fara_extensie");

  ConvertDatecsFile(server, Input("Datecs", "bon.inp", "S;Paine;250;1;1;;1\r\n"));

  EXPECT_TRUE(folder.Exists(Native("M/a/b/bon.out")));
  EXPECT_EQ(folder.Read(Native("M/a/b/bon.out")), "");
  EXPECT_TRUE(folder.Exists(Native("M/Local/bon.out")));
  EXPECT_THAT(Files(Native("M/in")), ElementsAre("pastrat.txt"));
  EXPECT_THAT(Files(Native("M/tmp")), IsEmpty());
  EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|" + kPaine + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
}

// A FiscalWire file also gets a .nrb status line. L and C become U lines, the C amount being
// negated, and payment type 4 becomes P|5.
TEST_F(DatecsFileTest, FiscalWireFileIsQueuedAnsweredWithItsStatusLineAndArchived) {
  server.settings.FISCALWIRERASPUNS = folder / "Raspuns" + Sep() + "*.txt";
  const std::string content = "S;Paine;250;1;1;;9%\r\nL\r\nC;1;10\r\nT;4;1000\r\nX\r\n";

  ConvertFiscalWireFile(server, Input("FiscalWire", "bon.fw", content));

  EXPECT_EQ(Queued("[FISCALWIRE]bon.fw"),
            "V|" + kPaine + "|2|2.50|1|0|0|1\r\nU|0|0\r\nU|1|-10\r\nP|5|10.00\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Bonuri"), SizeIs(1));
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon.txt"),
            "S;1;Ok;Paine;250;1;1;;\r\nL;2;Ok;\r\nC;3;Ok;1;\r\nT;4;Ok;4;\r\nX;5;Ok;\r\n");
  // The scripted printer has made 12 Z reports, so the status line reads Z0013; the input's name
  // serves as the unique id.
  EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon.nrb"), "OK;Z=Z0013;NR=42|UNIQUE_ID=bon.fw|2024_1_22_9_53_41_0\r\n");
  EXPECT_EQ(Archived("FiscalWire", "bon.fw"), content);
  EXPECT_THAT(Files("FiscalWire"), IsEmpty());
  // No mask of SERVERFILE takes the name: the operator is told why it does not print.
  EXPECT_THAT(Log(), HasSubstr("[FISCALWIRE]bon.fw nu se potriveste cu mastile SERVERFILE (*.txt,*.bon,*.inp)"));
}

// A leftover of the reordering copy is not a file of its own: with FISCALWIREFILE empty
// every name of the folder is taken.
TEST_F(DatecsFileTest, LeftoverReorderingCopyIsDroppedNotConverted) {
  // The original stays untouched; only the leftover copy, converted here, is deleted without
  // producing a native file.
  Input("FiscalWire", "bon.fw", "S;Paine;250;1;1;;1\r\nK;CUI:RO1;\r\n");
  const std::string copy = Input("FiscalWire", "bon.fw.cuitmp1", "K;CUI:RO1;\r\nS;Paine;250;1;1;;1\r\n");

  ConvertFiscalWireFile(server, copy);

  EXPECT_THAT(Files("FiscalWire"), ElementsAre("bon.fw"));
  EXPECT_THAT(Files("Bonuri"), IsEmpty());
}

// The hand-over stopped after each of its steps (the server killed there) and finished
// by the next start: every native file queued once, the answer published, the input
// archived once, nothing left behind.
TEST_F(DatecsFileTest, HandOverStoppedAfterAnyStepIsFinishedOnceAfterARestart) {
  server.settings.DATECSRASPUNS = folder / "Raspuns" + Sep() + "*.out";
  const std::string content = "S;Paine;250;1;1;;1\r\nZ;0\r\n";
  const std::string input = Input("Datecs", "bon.inp", content);
  // A hand-made conversion, so each step's effect can be checked alone: receipt, deletion, pause,
  // answer, pause, archive, wait for printing, command file, record.
  ConvertedFile converted{input, server.settings.DATECS, {}, {}, {}, {}, {}};
  const std::string receipt = folder / "Bonuri" + Sep() + "[DATECS]bon.inp";
  converted.receipt = {{receipt, "V|x|1|1|1|0|0|0\r\nP|0|0\r\n"}};
  converted.commands = {{folder / "Bonuri" + Sep() + "bontremol.divarode.1.txt", "X\r\n"}};
  converted.deletions = {folder / "sters.ok"};
  converted.pauseBeforeAnswersMs = 80;
  converted.answers = {{folder / "Raspuns" + Sep() + "bon.out", "S;1;Ok;\r\n", 150}};
  // The receipt, the deletion, a pause, the answer, a pause, the archive, the wait for
  // the receipt's printing, the command file, the record.
  const std::size_t steps = 9;
  const std::size_t archive = 5;
  const std::size_t wait = 6;
  // stopAfter == steps runs the whole hand-over; every smaller value stops after that many steps.
  for (std::size_t stopAfter = 0; stopAfter <= steps; ++stopAfter) {
    SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " steps");
    folder.Write("sters.ok", "x");
    // The record on disk is what lets a restarted server resume the hand-over.
    ASSERT_TRUE(RecordConversion(server, converted));
    // From the wait on, the receipt has been printed.
    if (stopAfter > wait) {
      EXPECT_FALSE(FinishPendingConversion(server, wait));
      platform::RenameFile(platform::PathOf(receipt), platform::PathOf(folder / "tiparit"));
    }
    // True only when all nine steps ran; any earlier stop leaves the record pending.
    EXPECT_EQ(FinishPendingConversion(server, stopAfter), stopAfter == steps);
    if (stopAfter == archive) {
      // Killed inside the archive copy: the copy made, the input not yet deleted.
      const std::string record = folder.Read("Bonuri" + Sep() + ".conversie" + Sep() + "conversie");
      const std::size_t at = record.find("archive=");
      ASSERT_NE(at, std::string::npos);
      // "archive=" is 8 characters long, so the target runs from just past it to the line's CR LF.
      const std::string target = record.substr(at + 8, record.find("\r\n", at) - at - 8);
      // A copy already at the target must not make the resumed archive step fail or archive twice.
      ASSERT_TRUE(platform::CopyFileTo(platform::PathOf(input), platform::PathOf(target), false));
    }

    platform::TestClock restartClock;
    // A new Server with its own clock but the same folder, settings and printer stands for the
    // restart.
    Server restarted{restartClock, ui, folder.text()};
    restarted.settings = server.settings;
    restarted.device.object = printer;
    restarted.device.fiscalized = 1;
    // Stopped at or before the wait, the receipt is still queued, so the resumed hand-over waits
    // with a single file in Bonuri until it is printed.
    if (stopAfter <= wait) {
      EXPECT_FALSE(FinishPendingConversion(restarted));
      EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|x|1|1|1|0|0|0\r\nP|0|0\r\n");
      EXPECT_THAT(Files("Bonuri"), SizeIs(1));
      platform::RenameFile(platform::PathOf(receipt), platform::PathOf(folder / "tiparit"));
    }
    EXPECT_TRUE(FinishPendingConversion(restarted));

    // The end state must be the same whatever the stopping step: one receipt printed, one command
    // file queued, the answer written, the deletion done, the input archived once and the staging
    // folder gone.
    EXPECT_EQ(folder.Read("tiparit"), "V|x|1|1|1|0|0|0\r\nP|0|0\r\n");
    EXPECT_EQ(Queued("bontremol.divarode.1.txt"), "X\r\n");
    EXPECT_THAT(Files("Bonuri"), SizeIs(1));
    EXPECT_EQ(folder.Read("Raspuns" + Sep() + "bon.out"), "S;1;Ok;\r\n");
    EXPECT_FALSE(folder.Exists("sters.ok"));
    EXPECT_EQ(Archived("Datecs", "bon.inp"), content);
    EXPECT_THAT(Files("Datecs"), IsEmpty());
    EXPECT_FALSE(platform::FileExists(platform::PathOf(ConversionStagingFolder(server))));

    // The next round starts from the same input.
    platform::ForceDelete(platform::PathOf(folder / "tiparit"));
    platform::RemoveTree(platform::PathOf(folder / "Datecs" + Sep() + "Backup"));
    platform::RemoveTree(platform::PathOf(folder / "Bonuri"));
    platform::MakeDirectory(platform::PathOf(folder / "Bonuri"));
    folder.Write("Datecs" + Sep() + "bon.inp", content);
  }
}

// Staging content without a record is left over from an earlier run: it is discarded, and the
// input is converted again from the start.
TEST_F(DatecsFileTest, ConversionLeftBeforeItsRecordIsMadeAgainFromItsInput) {
  const std::string staging = ConversionStagingFolder(server);
  platform::MakeDirectory(platform::PathOf(staging));
  folder.Write("Bonuri" + Sep() + ".conversie" + Sep() + "1", "V|jumatate");

  ConvertDatecsFile(server, Input("Datecs", "bon.inp", "S;Paine;250;1;1;;1\r\n"));

  EXPECT_THAT(Files("Bonuri"), ElementsAre("[DATECS]bon.inp"));
  EXPECT_EQ(Queued("[DATECS]bon.inp"), "V|" + kPaine + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
  EXPECT_FALSE(platform::FileExists(platform::PathOf(staging)));
}

// A recorded hand-over whose receipt name is taken by another file cannot finish. The new input b
// then waits too, with the reason logged only once, until the name is free; after that, a's
// receipt and b's are both queued.
TEST_F(DatecsFileTest, RecordedConversionThatCannotFinishHoldsTheNextOneBack) {
  const std::string first = Input("Datecs", "a.inp", "S;Paine;250;1;1;;1\r\n");
  ConvertedFile converted{first, server.settings.DATECS, {}, {}, {}, {}, {}};
  converted.receipt = {{folder / "Bonuri" + Sep() + "[DATECS]a.inp", "V|a|1|1|1|0|0|0\r\n"}};
  ASSERT_TRUE(RecordConversion(server, converted));
  folder.Write("Bonuri" + Sep() + "[DATECS]a.inp", "V|altul\r\n");  // a file of that name appeared meanwhile
  const std::string second = Input("Datecs", "b.inp", "S;Paine;250;1;1;;1\r\n");

  ConvertDatecsFile(server, second);
  ConvertDatecsFile(server, second);

  EXPECT_THAT(Files("Datecs"), testing::UnorderedElementsAre("a.inp", "b.inp"));
  const std::string wait = "nu poate fi pus in coada";
  ASSERT_THAT(Log(), HasSubstr(wait));
  EXPECT_EQ(Log().find(wait), Log().rfind(wait)) << "logged once";

  platform::ForceDelete(platform::PathOf(folder / "Bonuri" + Sep() + "[DATECS]a.inp"));
  ConvertDatecsFile(server, second);
  EXPECT_EQ(Queued("[DATECS]a.inp"), "V|a|1|1|1|0|0|0\r\n");
  EXPECT_EQ(Queued("[DATECS]b.inp"), "V|" + kPaine + "|1|2.50|1|0|0|1\r\nP|0|0\r\n");
  EXPECT_THAT(Files("Datecs"), IsEmpty());
}

}  // namespace
}  // namespace zorvane
