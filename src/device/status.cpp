/*
 * Turns the printer's status into operator messages. StatusBytes reads ST0 to ST5 through the
 * automation object, StatusFlags spreads them into 48 '0'/'1' characters, and StatusText maps the
 * set flags to texts from kFlagTexts. StatusMessage shows that text and starts a reconnect for a
 * silent printer. StatusFileCheck writes the flags and the error text to STATUSFILE and remembers
 * the last shown error code in server.device.lastShownErrorCode.
 */
#include "device/status.h"

#include "device/connection.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/message_boxes.h"

namespace zorvane {

namespace {

constexpr const char* kNotAnswering = "Aparat fiscal deconectat \r\nVerificati Hartia\r\nVerificati Reg.Oper\r\n";

struct FlagText {
  // One-based: position 1 is the top bit of ST0 and position 48 the low bit of ST5.
  std::size_t position;  // 1..48
  const char* text;
};

// The flags the operator is told about, in flag order.
constexpr FlagText kFlagTexts[] = {
    {2, "Date and time hardware error\r\n"},
    {3, "RAM reset\r\n"},
    {4, "Incorrect date\r\n"},
    {5, "Incorrect time\r\n"},
    {6, "Printer not ready or overheated\r\n"},
    {7, "Power down in opened fiscal receipt\r\n"},
    {8, "FM Read only ( ST3.0 or ST3.1 or ST3.2 )\r\n"},
    {15, "Reports registers overflow\r\n"},
    {16, "Printer not ready or no paper\r\n"},
    {18, "EJ full\r\n"},
    {30, "FM full\r\n"},
    {31, "FM error\r\n"},
    {32, "No FM module\r\n"},
};

// 48 zeros: the status could not be read.
bool NotAnswering(const std::string& flags) { return flags.find('1') == std::string::npos; }

}  // namespace

StatusByteArray StatusBytes(Server& server) {
  StatusByteArray bytes{};
  if (!server.device.object) return bytes;
  SetupDevice(server, 3, 1000);
  AutomationObject status = ReadObject(server.device.object, "GetStatus");
  if (!status) return bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<int>(ReadInteger(status, "ST" + std::to_string(i)) & 255);
  ReleaseObject(status);
  return bytes;
}

std::string StatusFlags(const StatusByteArray& bytes) {
  std::string flags;
  flags.reserve(48);
  for (int byte : bytes)
    for (int bit = 7; bit >= 0; --bit) flags += ((byte >> bit) & 1) != 0 ? '1' : '0';
  return flags;
}

std::string StatusText(const std::string& flags) {
  // An empty flags string also counts as not answering, as does any string without a '1'.
  if (NotAnswering(flags)) return kNotAnswering;
  std::string message;
  for (const FlagText& flag : kFlagTexts)
    if (flag.position <= flags.size() && flags[flag.position - 1] == '1') message += flag.text;
  return message;
}

std::string StatusMessage(Server& server, const std::string& flags) {
  const std::string message = StatusText(flags);
  // Nothing to say means nothing is shown and no reconnect starts.
  if (message.empty()) return message;
  const bool notAnswering = NotAnswering(flags);

  ShowTimedMessage(server, "Eroare", message, server.settings.MSGTIMEOUT, notAnswering ? 1 : 0);
  // The reconnecting flag keeps a reconnect from starting a second one while it runs.
  if (notAnswering && !server.device.reconnecting) ReconnectDevice(server);
  return message;
}

void StatusFileCheck(Server& server) {
  const Settings& settings = server.settings;
  int code = 0;
  std::string text;
  if (!settings.STATUSFILE.empty() && settings.STATUSTIME > 0) {
    // The error code and the error text are each read right after their own Probe call.
    Probe(server);
    code = ErrorCode(server);
    Probe(server);
    text = LastErrorText(server);
    const std::string flags = StatusFlags(StatusBytes(server));
    // Read by the point-of-sale program; like the server's other files, in ANSI.
    platform::WriteWholeFile(platform::PathOf(server.InWorkingFolder(settings.STATUSFILE)),
                             platform::Utf8ToAnsi(flags + "\r\n" + text + "\r\n"));
  } else {
    code = ErrorCode(server);
    text = LastErrorText(server);
  }

  // A persisting error is shown once; again only after it changed or cleared.
  if (code != 0 && settings.MSGTIMEOUT >= 0) {
    if (code != server.device.lastShownErrorCode) {
      server.device.lastShownErrorCode = code;
      ShowTimedMessage(server, "Eroare", text, settings.MSGTIMEOUT, 0);
    }
  } else {
    // Reached when the code is 0 or MSGTIMEOUT is negative: the code is recorded without being
    // shown. Recording 0 lets the same error be shown again when it comes back.
    server.device.lastShownErrorCode = code;
  }
}

int Blocked24HoursReport(Server& server) {
  if (!server.device.object) return 0;
  AutomationObject status = ReadObject(server.device.object, "GetStatus");
  if (!status) return 0;
  const int blocked = static_cast<int>(ReadInteger(status, "Blocked24HoursReport"));
  ReleaseObject(status);
  return blocked;
}

void Diagnostic(Server& server) {
  if (server.device.object) CallMethod(server.device.object, "Diagnostic");
}

}  // namespace zorvane
