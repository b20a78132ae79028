// The one device object of the run and the state the device operations keep
// between calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/automation.h"
#include "platform/serial_port.h"

namespace zorvane {

inline constexpr const char* kDeviceProgId = "Zfpcom.ZekaFP";

struct Device {
  AutomationObject object;  // null: every device operation does nothing and returns 0 or ""
  int fiscalized = 0;       // from status flag 27 after the start-up connection
  double runningTotal = 0;  // what is left to pay in the open receipt, as the server counts it
  // The printer's amount due at the first payment of the receipt opened last: its total.
  // -1 until then, and for a receipt finished after a restart.
  long long receiptTotalCents = -1;
  int lastVatGroup = 0;     // VAT group of the last SellFreeEx, for the rounding correction
  int lastShownErrorCode = 0;
  bool noZReportYet = false;  // the Z counter stayed 0 through a whole wait: a printer without Z reports
  bool reconnecting = false;  // a ReconnectDevice is running: status messages do not start another
  // Recorded after the connection for the direct serial link.
  std::string portName;  // "COM" + port number
  int baudRate = 0;
  // The open direct serial link, at most one (OpenSerialLink, CloseSerialLink).
  std::unique_ptr<platform::SerialPort> serialLink;

  // How the device object is made; empty: from kDeviceProgId. Tests put in a scripted printer.
  std::function<AutomationObject()> createObject;
  // How the serial link's port is opened; empty: the system's port of that name
  // (on Linux looked up in the working folder first). Tests put in a scripted port.
  std::function<std::unique_ptr<platform::SerialPort>(const std::string& name, int baudRate)> openSerialPort;
  // The decimal separator of the user's number format; empty: read from the system
  // before every command that needs it. Tests set it instead of changing the locale.
  std::string decimalSeparator;
};

}  // namespace zorvane
