// The message boxes as a small form on the terminal the server runs in. The texts,
// buttons, results and time-outs are those of the Windows boxes; keys stand in for
// the buttons. Without a terminal nobody can answer, so a box ends as a time-out does.
#include "platform/message_box.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix/terminal.h"
#include "platform/stop_request.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr int kRoundMs = 25;

using terminal::Input;
using terminal::kBackspace;
using terminal::kCtrlC;
using terminal::kDelete;
using terminal::kEscape;
using terminal::LoneEscape;
using terminal::ReadKey;
using terminal::Write;

std::string Buttons(const BoxRequest& request) {
  const std::string first = request.kind == BoxKind::Retry ? "Reincearca" : "OK";
  const std::string second = request.exitOption ? "Iesire" : "Cancel";
  return "[1] " + first + "   [2] " + second + "   [Esc] inchide\n";
}

std::string Countdown(int remainingMs) {
  const int seconds = (remainingMs + 999) / 1000;
  return "\r  se inchide singur in " + std::to_string(seconds) + " s \x1B[K";
}

}  // namespace

bool OperatorPresent() {
  const char* noTerminal = std::getenv("ZORVANE_NO_TERMINAL");
  if (noTerminal != nullptr) return false;
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return false;
  // Started in the background ("zorvane &"), the server would be stopped by the system
  // as soon as it read the terminal or changed its mode: the shell has the keys.
  return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

int ShowBox(const BoxRequest& request, Clock& clock) {
  if (!OperatorPresent()) return 1;

  std::fflush(stdout);
  terminal::RawMode mode;
  const std::int64_t start = clock.MonotonicMs();
  Write("\n" + request.title + ":\n" + request.text + "\n" + Buttons(request));

  int result = 0;
  int shownSeconds = -1;
  for (;;) {
    // A stop request (a signal, or Ctrl+C below) closes the box as its time-out would.
    if (StopRequested()) {
      result = 1;
      break;
    }
    if (request.timeoutMs > 0) {
      const std::int64_t elapsed = clock.MonotonicMs() - start;
      if (elapsed > request.timeoutMs) {
        result = 1;
        break;
      }
      const int remaining = static_cast<int>(request.timeoutMs - elapsed);
      if ((remaining + 999) / 1000 != shownSeconds) {
        shownSeconds = (remaining + 999) / 1000;
        Write(Countdown(remaining));
      }
    }
    char key = 0;
    const Input input = ReadKey(kRoundMs, key);
    if (input == Input::Gone) {  // the terminal went away: nobody will answer
      result = 1;
      break;
    }
    if (input == Input::None) continue;
    if (key == '1' || key == '\r' || key == '\n') {
      result = 1;
      break;
    }
    if (key == '2') {
      result = request.exitOption ? 9 : 0;
      break;
    }
    if (key == kCtrlC) {
      RequestStop();
      continue;
    }
    if (key == 'q' || key == 'Q' || (key == kEscape && LoneEscape())) {
      result = 0;
      break;
    }
  }
  Write(request.timeoutMs > 0 ? "\r\x1B[K" : "");
  return result;
}

std::string AskPassword(const std::string& title) {
  if (!OperatorPresent()) return "";

  std::fflush(stdout);
  std::string typed;
  {
    terminal::RawMode mode;
    Write("\n" + title + "\nPassword: ");
    for (;;) {
      // A stop request closes the dialog with nothing typed; the server's own stop follows.
      if (StopRequested()) {
        typed.clear();
        break;
      }
      char c = 0;
      const Input input = ReadKey(kRoundMs, c);
      if (input == Input::Gone || (input == Input::Key && (c == '\n' || c == '\r'))) break;
      if (input == Input::None) continue;
      if (c == kCtrlC) {
        RequestStop();
      } else if (c == kBackspace || c == kDelete) {
        if (!typed.empty()) typed.pop_back();
      } else {
        typed.push_back(c);
      }
    }
  }
  Write("\n");
  return typed;
}

// The input box as a form: the pre-filled text is shown above the field rather than
// in it, and Enter on an empty field takes it, so the usual answer is one key.
std::string AskText(const std::string& title, const std::string& prompt, const std::string& prefilled) {
  if (!OperatorPresent()) return "";

  std::fflush(stdout);
  std::string typed;
  bool ok = false;
  {
    terminal::RawMode mode;
    std::string form = "\n" + title + "\n" + prompt + "\n";
    if (prefilled.empty()) {
      form.append("Enter = OK, Esc = Cancel\n> ");
    } else {
      form.append("[").append(prefilled).append("]\n");
      form.append("Enter = OK, Esc = Cancel (Enter fara text alege textul dintre paranteze)\n> ");
    }
    Write(form);
    for (;;) {
      // A stop request cancels the box; the server's own stop follows.
      if (StopRequested()) break;
      char c = 0;
      const Input input = ReadKey(kRoundMs, c);
      if (input == Input::Gone) break;
      if (input == Input::None) continue;
      if (c == '\n' || c == '\r') {
        ok = true;
        break;
      }
      if (c == kCtrlC) {
        RequestStop();
      } else if (c == kEscape) {
        if (LoneEscape()) break;
      } else if (c == kBackspace || c == kDelete) {
        // One character, however many bytes it took.
        while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
        if (!typed.empty()) {
          typed.pop_back();
          Write("\b \b");
        }
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        typed.push_back(c);
        Write(std::string(1, c));
      }
    }
  }
  Write("\n");
  if (!ok) return "";
  return typed.empty() ? prefilled : ValidUtf8(typed);
}

}  // namespace platform
