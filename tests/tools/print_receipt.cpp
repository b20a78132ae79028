// Prints one receipt on the printer of the current folder through the server's own
// receipt operations: two sales (one with a 10 % discount), a card payment and the
// rest in cash. With "--die-after-sale" the process ends abruptly right after the
// first sale, as a killed server would, leaving the receipt open on the printer.
#include <string>

#include "device/connection.h"
#include "device/receipt_operations.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "server/server.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  const bool dieAfterSale = !parameters.empty() && parameters[0] == "--die-after-sale";

  zorvane::OperatorInterface ui;
  zorvane::Server server(platform::SystemClock(), ui, platform::CurrentFolderText());
  zorvane::ConnectDevice(server);

  int failures = 0;
  failures += zorvane::OpenReceiptDirect(server, 1, 1) != 0;
  failures += zorvane::SellFreeEx(server, "Paine alba~KG", 1, 2.50, 2, 0, 0) != 0;
  if (dieAfterSale) platform::EndProcessNow(9);
  failures += zorvane::SellFreeEx(server, "Apa plata", 2, 3.00, 1, -10, 0) != 0;
  failures += zorvane::PaymentEx(server, 5.00, 1) != 0;
  failures += zorvane::PaymentEx(server, 0, 0) != 0;
  failures += zorvane::Terminatebon(server, 1) != 0;
  return failures;
}
