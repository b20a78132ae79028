#pragma once

#include <string>

#include "server/server.h"

namespace zorvane {

// Scan types: which processor takes the files of a folder.
enum ScanType {
  ScanNative = 0,
  ScanTremol = 1,
  ScanDatecs = 2,
  ScanDisplay = 3,
  ScanNote = 4,
  ScanFprWin = 5,
  ScanRompos = 6,
  ScanFiscalNet = 7,
  ScanFiscalWire = 8,
};

// One pass over every configured input folder in the fixed order.
void FolderScanPass(Server& server);
// True when a file name matches one of the masks of a list (the rules of ScanFolder).
bool MatchesMaskList(const std::string& name, const std::string& maskList);
// Hands every ready file of folder that matches the mask list to the processor of scanType.
void ScanFolder(Server& server, const std::string& folder, const std::string& maskList, int scanType);

}  // namespace zorvane
