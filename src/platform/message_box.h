// The operator's message boxes as windows (Windows) or a terminal form (Linux).
// Logging, the error state and the exit code are the server's business; this
// layer only shows a box and reports which way it closed.
#pragma once

#include <string>

#include "platform/clock.h"

namespace platform {

enum class BoxKind { Timed, Retry };

struct BoxRequest {
  BoxKind kind = BoxKind::Timed;
  std::string title;
  std::string text;
  int timeoutMs = 0;        // > 0: closes by itself with result 1; 0: waits for the operator
  bool exitOption = false;  // the second button reads "Iesire" and gives 9
};

// Shows the box until a button, the close button or the time-out ends it.
// Results: 1 = OK/"Reincearca" or time-out, 0 = Cancel or closed, 9 = "Iesire".
// With no display or terminal to show it on, returns 1 at once. A stop request
// (stop_request.h) closes it as its time-out would, with 1; in the terminal form
// Ctrl+C is such a request.
int ShowBox(const BoxRequest& request, Clock& clock);

// The password dialog; title is the whole window title (the server passes
// "Exit - " + identifier). Returns what was typed (also when closed). With no
// display or terminal, or on a stop request, returns an empty text.
std::string AskPassword(const std::string& title);

// The input box of the menu commands: a modal box with the title, the prompt line, a
// field holding prefilled, OK and Cancel. Returns the field's text on OK (Enter), an
// empty text on Cancel, on the close button, on a stop request, and with no display
// or terminal.
std::string AskText(const std::string& title, const std::string& prompt, const std::string& prefilled);

// True when boxes can be shown to an operator (a desktop, or a terminal on Linux).
bool OperatorPresent();

}  // namespace platform
