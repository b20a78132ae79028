// A terminal for end-to-end tests of the Linux operator console: a program runs in a
// detached tmux session of its own (a private tmux server), keys are typed into it and
// the screen is read back. Every call gives up after a few seconds rather than hang;
// on Windows, or without tmux, every call fails.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();  // ends the session and its private server, and so the program
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // True when the tmux program can be run here.
  static bool Installed();

  // Runs commandLine (through the shell) in folder on a terminal of columns x rows,
  // with environment ("NAME=value" each) added to ours.
  bool Start(const std::string& commandLine, const std::string& folder,
             const std::vector<std::string>& environment = {}, int columns = 120, int rows = 50);
  // Types text as it stands, then Enter.
  bool SendLine(const std::string& text);
  // Presses one key by its tmux name: "Escape", "Enter", "BSpace", "C-c", ...
  bool SendKey(const std::string& key);
  // The screen and up to 2000 lines of history, wrapped lines joined; empty on failure.
  std::string Capture();
  // Polls the screen every 50 ms until it holds text, for at most milliseconds.
  bool WaitForText(const std::string& text, int milliseconds = 5000);
  // Waits for the program to end, for at most milliseconds; its exit status, -1 when it
  // still runs, -2 when tmux cannot tell it (a signal ended it; or, now and then, tmux
  // missed the status of a program that ended at once).
  int WaitForExit(int milliseconds = 5000);

 private:
  bool Tmux(const std::vector<std::string>& arguments, std::string* output = nullptr);

  std::string socket_;
  bool started_ = false;
};

}  // namespace testing_support
