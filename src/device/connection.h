// The one device object of the run: creating it, finding and connecting the
// printer, re-connecting after it was lost, and the small calls every other
// device operation builds on. Without a device object every call here does
// nothing and returns 0 or an empty text.
#pragma once

#include <cstdint>
#include <string>

#include "server/server.h"

namespace zorvane {

// Start-up connection: true once a printer answers (or the operator ends the server
// from the retry message); false when a stop was requested while it waited (logged).
// Ends the server when the library is missing. Sets COM and PORT when they were
// searched, the fiscalised flag and, when 0, LINEWIDTH.
bool ConnectDevice(Server& server);
// After the printer was lost: reloads the configuration and connects a new object;
// a stop request ends the wait with the printer still missing.
void ReconnectDevice(Server& server);

// "Setup(<COM>,<PORT>,a,b)", sent before operations that need that pair.
void SetupDevice(Server& server, int a, int b);

// The errorCode of the last device operation, 0 = success.
int ErrorCode(Server& server);
std::string LastErrorText(Server& server);
std::string ErrorText(Server& server, int code);
// Empty when no printer answers.
std::string GetFactoryNumber(Server& server);
// A harmless call whose errorCode tells whether the printer answers.
void Probe(Server& server);

// One raw printer command; callers of the first form read ErrorCode afterwards.
void SendCommandDirect(Server& server, const std::string& raw);
std::string SendCommandDirectText(Server& server, const std::string& raw);

int ReceiptCounter(Server& server);
// "4.11.15" for the library version 0x041115.
std::string LibraryVersion(Server& server);

}  // namespace zorvane
