/*
 * Builds the expected contents of a fresh installation as literal text. Each template is its lines
 * with CR LF after every line, the last included, so a comparison with the written files is byte
 * for byte. The folder list holds the input, FprWin and Note folders, each followed by its
 * subfolders.
 */
#include "support/fresh_installation.h"

namespace testing_support {

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  // The terminator follows every line: {"a","b"} gives "a\r\nb\r\n", and an empty list gives an
  // empty text.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string ExpectedConfigurationTemplate() {
  // The leading semicolons are part of the expected bytes. In the source, "\\n" is a backslash
  // followed by an n, not a line break.
  return CrLfLines({"ServerDir=Bonuri",
                    ";COM=1",
                    ";Port=115200",
                    "ServerFile=*.txt,*.bon,*.inp",
                    ";Tremol=TREMOL",
                    ";TremolFile=*.txt,*.bon",
                    "Fprwin=FprWin",
                    "FprwinFile=*BON*.txt,tx*.txt,*.bon,*.inp",
                    ";Display=DISPLAY",
                    ";DisplayFile=*.txt",
                    ";logfile=log.log",
                    "NoteDir=Note",
                    ";NoteFile=*.txt",
                    ";PrintType=0",
                    "MsgTimeout=5000",
                    ";StatusFile=status.log",
                    "StatusTime=-5000",
                    ";FprWinRaspuns=FprWin\\nrbon.txt",
                    ";FprWinNuStergeBon=1",
                    ";FprWinWait=2500",
                    "ServerRaspuns=raspuns.txt",
                    ";FprWinRaspunsNuSterge=1",
                    ";NomapFprWin=1",
                    ";NomapDatecs=1",
                    ";NomapRompos=1",
                    ";SumeServici=100",
                    ";Tavro=baza.date",
                    ";Erori=1"});
}

std::string ExpectedPayMapTemplate() {
  // Each map template is a header line plus one line per code mapped to itself: codes 0 to 9 for
  // payment and 0 to 6 for VAT.
  return CrLfLines({"; ModPlata AMEF = ModPlata Soft", "; 0 = 0", "; 1 = 1", "; 2 = 2", "; 3 = 3", "; 4 = 4", "; 5 = 5",
                    "; 6 = 6", "; 7 = 7", "; 8 = 8", "; 9 = 9"});
}

std::string ExpectedVatMapTemplate() {
  return CrLfLines(
      {"; TVA AMEF = TVA Soft", "; 0 = 0", "; 1 = 1", "; 2 = 2", "; 3 = 3", "; 4 = 4", "; 5 = 5", "; 6 = 6"});
}

std::vector<std::string> ExpectedTemplateFolders() {
  return {"Bonuri", "Bonuri/done", "Bonuri/error", "Bonuri/bad", "FprWin", "FprWin/Backup", "Note", "Note/Backup"};
}

}  // namespace testing_support
