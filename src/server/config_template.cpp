/*
 * Builds the texts of a fresh settings file and the two map files as CR LF lines, and writes such
 * a text only over a file that has no content yet.
 */
#include "server/config_template.h"

#include <initializer_list>

#include "platform/files.h"

namespace zorvane {

namespace {

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  // Every line, the last included, gets CR LF, so each text ends with a line break.
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// "; k = k" for every device number, commented out so a fresh map stays empty.
std::string MapTemplate(std::string_view heading, int lastIndex) {
  std::string text = Lines({heading});
  // The bound is inclusive: lastIndex 9 gives entries 0 to 9, ten lines below the heading.
  for (int index = 0; index <= lastIndex; ++index) {
    const std::string number = std::to_string(index);
    text += "; " + number + " = " + number + "\r\n";
  }
  return text;
}

}  // namespace

// A line starting with ";" stays inactive because its key keeps the semicolon, and FindConfigKey
// knows no such name.
std::string ConfigurationTemplate() {
  return Lines({
      "ServerDir=Bonuri",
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
      ";Erori=1",
  });
}

std::string PayMapTemplate() { return MapTemplate("; ModPlata AMEF = ModPlata Soft", 9); }

std::string VatMapTemplate() { return MapTemplate("; TVA AMEF = TVA Soft", 6); }

void WriteWhenMissingOrEmpty(const platform::Path& path, std::string_view text) {
  if (platform::FileSize(path) > 0) return;
  platform::WriteWholeFile(path, text);
}

}  // namespace zorvane
