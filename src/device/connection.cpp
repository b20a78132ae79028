#include "device/connection.h"

#include <cstdio>

#include "device/command_string.h"
#include "device/receipt_operations.h"
#include "device/status.h"
#include "server/configuration.h"
#include "server/lifecycle.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr const char* kLibraryMissing = "Libraria nu este instalata";
constexpr const char* kNotConnected =
    "Aparatul Fiscal nu este conectat corect.\r\n\r\nRog.Verificati Cablurile de conectare.\r\n\r\n"
    "Aparatul Fiscal este in REG.OPER?\r\nMODE->REG.OPER->[Parola]->TOTAL\r\n\r\nVerificati Parametrul de Conectare.";
constexpr const char* kNotWorking =
    "Aparatul Fiscal nu este in modul de lucru!\r\nsau\r\nRaport in Lucru , Rog Asteptati";
// The server cannot work without the vendor library; this is how it ends then.
constexpr int kExitLibraryMissing = 1;

void CreateDeviceObject(Server& server) {
  Device& device = server.device;
  device.object = device.createObject ? device.createObject() : CreateObjectByProgId(kDeviceProgId, true);
  if (device.object) return;
  ShowTimedMessage(server, "Eroare", kLibraryMissing, 0, 0);
  LogServerStop(server, kLibraryMissing);
  server.ui.EndProcessNow(kExitLibraryMissing);
}

// One connection attempt: search the port when neither port nor baud rate is
// configured, then connect with what is known.
void TryConnect(Server& server) {
  Settings& settings = server.settings;
  std::int64_t found = 0;
  if (settings.COM == 0 && settings.PORT == 0) found = ReadInteger(server.device.object, "FindFirstFPCOMEx");
  if (settings.COM == 0) settings.COM = static_cast<std::int32_t>((found >> 24) & 255);
  if (settings.PORT == 0) settings.PORT = static_cast<std::int32_t>(found & 0xFFFFFF);
  SetupDevice(server, 3, 1000);
  CallMethod(server.device.object, "SetAutoBusyWait");
  WriteProperty(server.device.object, "zfpType = 1");
  server.clock.SleepMs(1);
}

}  // namespace

bool ConnectDevice(Server& server) {
  CreateDeviceObject(server);
  std::string factoryNumber;
  while ((factoryNumber = GetFactoryNumber(server)).empty()) {
    TryConnect(server);
    if (GetFactoryNumber(server).empty()) {
      // The box is logged, and the pause keeps a server without an operator from
      // spinning while it waits for the printer.
      server.clock.SleepMs(250);
      ShowRetryMessage(server, "Atentionare", kNotConnected, 0, 1);
      if (StopEndsWait(server, "imprimantei")) return false;
    }
  }
  server.log.WriteLog("Imprimanta " + std::string(kDeviceProgId) + " conectata: seria " + factoryNumber + ", COM" +
                      std::to_string(server.settings.COM) + ", " + std::to_string(server.settings.PORT));
  server.device.fiscalized = StatusFlags(StatusBytes(server))[26] == '1' ? 1 : 0;
  if (server.settings.LINEWIDTH == 0) server.settings.LINEWIDTH = static_cast<std::int32_t>(GetLineWidth(server) - 8);
  return true;
}

void ReconnectDevice(Server& server) {
  Device& device = server.device;
  device.reconnecting = true;
  LoadConfiguration(server);
  if (device.object) ReleaseObject(device.object);
  server.clock.SleepMs(250);
  CreateDeviceObject(server);
  while (GetFactoryNumber(server).empty()) {
    TryConnect(server);
    if (GetFactoryNumber(server).empty()) {
      // Paced like the start-up loop: with boxes that return at once (a negative
      // MSGTIMEOUT, no operator) the retry would otherwise spin and flood the log.
      server.clock.SleepMs(250);
      ShowTimedMessage(server, "Eroare", kNotWorking, server.settings.MSGTIMEOUT, 0);
    }
    // Its not-answering message does not start another re-connection: this loop is the retry.
    StatusMessage(server, StatusFlags(StatusBytes(server)));
    // The operator loop ends after its pass; the printer is looked for again at the next start.
    if (StopEndsWait(server, "imprimantei")) break;
  }
  device.reconnecting = false;
}

void SetupDevice(Server& server, int a, int b) {
  if (!server.device.object) return;
  CallMethod(server.device.object, "Setup(" + std::to_string(server.settings.COM) + "," +
                                       std::to_string(server.settings.PORT) + "," + std::to_string(a) + "," +
                                       std::to_string(b) + ")");
}

int ErrorCode(Server& server) {
  if (!server.device.object) return 0;
  return static_cast<int>(ReadInteger(server.device.object, "errorCode"));
}

std::string LastErrorText(Server& server) {
  if (!server.device.object) return "";
  return ErrorText(server, ErrorCode(server));
}

std::string ErrorText(Server& server, int code) {
  if (!server.device.object) return "";
  return ReadText(server.device.object, "GetErrorString(" + std::to_string(code) + ",0)");
}

std::string GetFactoryNumber(Server& server) {
  if (!server.device.object) return "";
  return ReadText(server.device.object, "GetFactoryNumber");
}

void Probe(Server& server) {
  if (server.device.object) CallMethod(server.device.object, "GetClicheLine(0)");
}

void SendCommandDirect(Server& server, const std::string& raw) {
  if (!server.device.object) return;
  SetupDevice(server, 1, 1);
  ReadInteger(server.device.object, "SendCommandDirect(" + QuotedText(raw) + ")");
}

std::string SendCommandDirectText(Server& server, const std::string& raw) {
  if (!server.device.object) return "";
  SetupDevice(server, 1, 1);
  return ReadText(server.device.object, "SendCommandDirect(" + QuotedText(raw) + ")");
}

int ReceiptCounter(Server& server) {
  const std::string answer = SendCommandDirectText(server, "q");
  const std::size_t first = answer.find(';');
  if (first == std::string::npos) return 0;
  return IntegerValue(std::string_view(answer).substr(first + 1));
}

std::string LibraryVersion(Server& server) {
  if (!server.device.object) return "";
  const std::int64_t version = ReadInteger(server.device.object, "zfpLibVersion");
  char hex[24];
  std::snprintf(hex, sizeof hex, "%06llX", static_cast<unsigned long long>(version));
  // Each pair of hex digits is read as a decimal number: the library writes its
  // version bytes as 0x04 0x11 0x15 for 4.11.15.
  const std::string digits(hex);
  return std::to_string(IntegerValue(digits.substr(0, 2))) + "." + std::to_string(IntegerValue(digits.substr(2, 2))) +
         "." + std::to_string(IntegerValue(digits.substr(4, 2)));
}

}  // namespace zorvane
