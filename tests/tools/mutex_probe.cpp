// Tells whether a named mutex is held by another program: exit code 1 when it is,
// 0 when it was free (the probe then held it for a moment and let it go).
#include "platform/named_mutex.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const auto parameters = platform::ProgramParameters(argc, argv);
  if (parameters.empty()) return 2;
  const platform::NamedMutex mutex(parameters[0]);
  return mutex.alreadyExisted() ? 1 : 0;
}
