// The operator console's input (operator_window.cpp) for the server's idle wait, which
// also ends when the operator types a line.
#pragma once

namespace platform {

// The descriptor the console reads its lines from; -1 when no console is open or its
// input hung up.
int ConsoleInputFd();

}  // namespace platform
