// What the converters do alike around their line grammars: reading the input, the
// native files they queue, and the waits they log once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converters/conversion_handover.h"
#include "converters/native_conversion.h"
#include "server/server.h"

namespace zorvane {

// How a format puts the lines of its input in order before converting them: given the
// input's text and lines, it rearranges the lines and returns true when the input file
// is to be rewritten with them; false leaves both as they are.
using InputReordering = bool (*)(const std::string& text, std::vector<std::string>& lines);

// The Datecs family's reordering: the lines holding "CUI:" first (MoveBuyerLinesFirst).
bool BuyerLinesFirst(const std::string& text, std::vector<std::string>& lines);

// The text of an input file's bytes, always valid UTF-8: UTF-8 when the bytes are, the
// ANSI code page otherwise (as native files are read).
std::string ConverterInputText(std::string_view bytes);

// The input's lines, UTF-8 (a file that is not valid UTF-8 is read in the ANSI code
// page, as native files are). When reorder (may be null) rearranges them, the input
// file is rewritten so, in its own encoding, through a copy named like it with
// ".cuitmp1" appended, renamed over it in one step. False when the file cannot be read
// (logged; it is tried again at a later pass).
bool ReadConverterInput(Server& server, const std::string& path, std::vector<std::string>& lines,
                        InputReordering reorder);

// Everything a conversion of the file at path needs before it starts: SERVERDIR set and
// there, no earlier conversion left unfinished and the input read (ReadConverterInput).
// False, logged once, when the input has to wait for a later pass.
bool PrepareConversion(Server& server, const std::string& path, std::vector<std::string>& lines,
                       InputReordering reorder);

// True when no file output exists: an earlier conversion of a file of that name has
// been printed. Otherwise the input waits for a later pass, logged once.
bool NativeOutputFree(Server& server, const std::string& path, const std::string& output);

// Logs text once while subject keeps waiting for the same reason; EndWaiting forgets it.
void LogWaitingOnce(Server& server, const std::string& subject, const std::string& text);
void EndWaiting(Server& server, const std::string& subject);

// The name of a separate command file in SERVERDIR, from the conversion's time stamp
// (14 digits) and a counter that starts at the millisecond clock; drawn again with the
// next counter while the name is taken.
using CommandFileName = std::string (*)(const Server& server, const std::string& input, const CommandFile& command,
                                        const std::string& stamp, std::int64_t counter);

// The Datecs family's: "bontremol.divarodesume." (cash) or "bontremol.divarode."
// (reports) + stamp + "." + counter + ".txt".
std::string DatecsCommandFileName(const Server& server, const std::string& input, const CommandFile& command,
                                  const std::string& stamp, std::int64_t counter);

// The receipt (unless it holds nothing but its closing line) as output, and every
// separate command file (cash in and out, reports) under a name of its own in SERVERDIR,
// all UTF-8 with CR LF.
void QueueNativeFiles(Server& server, const std::string& output, const NativeConversion& conversion,
                      CommandFileName commandName, ConvertedFile& converted);

// After the hand-over: the dropped lines of the input, each with its reason, the
// conversion, and a receipt name that no SERVERFILE mask takes (it would wait unprinted).
void LogConversion(Server& server, const std::string& format, const std::string& path, const std::string& output,
                   const NativeConversion& conversion);

// True when the Merovo point-of-sale program is installed: "merovo.ini" in the
// working folder, not empty.
bool MerovoPresent(const Server& server);

// Lines ended with CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

}  // namespace zorvane
