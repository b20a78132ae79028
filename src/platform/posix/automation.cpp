// Linux has no COM: the one automation class the server creates, the printer
// vendor's "Zfpcom.ZekaFP", is the built-in virtual printer.
#include "platform/automation.h"

#include <strings.h>

#include "platform/paths.h"
#include "vprinter/zekafp.h"

namespace platform {

std::shared_ptr<Dispatch> CreateObjectByProgId(const std::string& progId, bool /*initialize*/, std::string& error) {
  if (strcasecmp(progId.c_str(), "Zfpcom.ZekaFP") == 0) {
    std::shared_ptr<Dispatch> printer = vprinter::CreateZekaFP(CurrentFolderText() + "vprinter");
    if (!printer) error = "The virtual printer could not be created";
    return printer;
  }
  if (!progId.empty() && progId.front() == '{') {
    error = "Class identifiers are not supported on this system: " + progId;
  } else {
    error = "Class not registered: " + progId;
  }
  return nullptr;
}

}  // namespace platform
