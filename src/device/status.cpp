#include "device/status.h"

#include "device/connection.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/message_boxes.h"

namespace zorvane {

namespace {

constexpr const char* kNotAnswering = "Aparat fiscal deconectat \r\nVerificati Hartia\r\nVerificati Reg.Oper\r\n";

// Texts of the flag positions the operator is told about, by position 1..48.
const char* FlagText(int position) {
  switch (position) {
    case 2: return "Date and time hardware error\r\n";
    case 3: return "RAM reset\r\n";
    case 4: return "Incorrect date\r\n";
    case 5: return "Incorrect time\r\n";
    case 6: return "Printer not ready or overheated\r\n";
    case 7: return "Power down in opened fiscal receipt\r\n";
    case 8: return "FM Read only ( ST3.0 or ST3.1 or ST3.2 )\r\n";
    case 15: return "Reports registers overflow\r\n";
    case 16: return "Printer not ready or no paper\r\n";
    case 18: return "EJ full\r\n";
    case 30: return "FM full\r\n";
    case 31: return "FM error\r\n";
    case 32: return "No FM module\r\n";
    default: return nullptr;
  }
}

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

std::string StatusMessage(Server& server, const std::string& flags) {
  std::string message;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == '1')
      if (const char* text = FlagText(static_cast<int>(i) + 1)) message += text;

  const bool notAnswering = flags.find('1') == std::string::npos;
  if (notAnswering) message = kNotAnswering;
  if (message.empty()) return message;

  ShowTimedMessage(server, "Eroare", message, server.settings.MSGTIMEOUT, notAnswering ? 1 : 0);
  if (notAnswering && !server.device.reconnecting) ReconnectDevice(server);
  return message;
}

void StatusFileCheck(Server& server) {
  const Settings& settings = server.settings;
  int code = 0;
  std::string text;
  if (!settings.STATUSFILE.empty() && settings.STATUSTIME > 0) {
    Probe(server);
    code = ErrorCode(server);
    Probe(server);
    text = LastErrorText(server);
    const std::string flags = StatusFlags(StatusBytes(server));
    // Read by the point-of-sale program; like the server's other files, in ANSI.
    const std::string& file = settings.STATUSFILE;
    const std::string path = platform::IsAbsolutePathText(file) ? file : server.InWorkingFolder(file);
    platform::WriteWholeFile(platform::PathOf(path), platform::Utf8ToAnsi(flags + "\r\n" + text + "\r\n"));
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
