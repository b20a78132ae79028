// What the converters of the Datecs family do alike around the line grammar: reading
// the input, the native files they queue, and the waits they log once.
#pragma once

#include <string>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/datecs_family.h"
#include "server/server.h"

namespace zorvane {

// The input's lines, UTF-8 (a file that is not valid UTF-8 is read in the ANSI code
// page, as native files are). When "CUI:" occurs in it anywhere but at its very start,
// the lines holding it are put first and the input file is rewritten so (through a copy
// named like it with ".cuitmp1" appended, renamed over it in one step). False when the
// file cannot be read (logged; it is tried again at a later pass).
bool ReadConverterInput(Server& server, const std::string& path, std::vector<std::string>& lines);

// Everything a conversion of the file at path needs before it starts: SERVERDIR set,
// no earlier conversion left unfinished, the input read (ReadConverterInput), and its
// native file SERVERDIR + prefix + the input's name (output) free (NativeOutputFree).
// False, logged once, when the input has to wait for a later pass.
bool PrepareConversion(Server& server, const std::string& path, const std::string& prefix,
                       std::vector<std::string>& lines, std::string& output);

// True when no file output exists: an earlier conversion of a file of that name has
// been printed. Otherwise the input waits for a later pass, logged once.
bool NativeOutputFree(Server& server, const std::string& path, const std::string& output);

// Logs text once while subject keeps waiting for the same reason; EndWaiting forgets it.
void LogWaitingOnce(Server& server, const std::string& subject, const std::string& text);
void EndWaiting(Server& server, const std::string& subject);

// The receipt (unless it holds nothing but its closing line) as output, and every
// separate command file (cash in and out, reports) under a name of its own in SERVERDIR,
// all UTF-8 with CR LF.
void QueueNativeFiles(Server& server, const std::string& output, const DatecsConversion& conversion,
                      ConvertedFile& converted);

// After the hand-over: the dropped lines of the input, each with its reason, the
// conversion, and a receipt name that no SERVERFILE mask takes (it would wait unprinted).
void LogConversion(Server& server, const std::string& format, const std::string& path, const std::string& output,
                   const DatecsConversion& conversion);

// True when the Merovo point-of-sale program is installed: "merovo.ini" in the
// working folder, not empty.
bool MerovoPresent(const Server& server);

// Lines ended with CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

}  // namespace zorvane
