// The terminal the server runs in, as the forms and the console use it (Linux side only).
#pragma once

#include <termios.h>

#include <string>

namespace platform::terminal {

inline constexpr char kEscape = 0x1B;
inline constexpr char kCtrlC = 0x03;
inline constexpr char kBackspace = 0x08;
inline constexpr char kDelete = 0x7F;  // what most terminals send for Backspace

// Writes the whole text to standard output at once, past any buffering of stdio.
void Write(const std::string& text);

// The terminal's height in lines; 0 when it is not known.
int Rows();

// Puts the terminal into a mode for a form and restores it when the form closes:
// every key arrives at once and unechoed (the buttons, and the password typed blind).
class RawMode {
 public:
  RawMode();
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

enum class Input { None, Key, Gone };

// Waits up to timeoutMs for one byte from the terminal.
Input ReadKey(int timeoutMs, char& key);

// An arrow or function key sends Esc followed by more bytes at once; only a lone Esc closes.
// Reads what follows an Esc and tells whether nothing did.
bool LoneEscape();

}  // namespace platform::terminal
