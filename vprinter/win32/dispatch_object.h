// A COM IDispatch around a platform::Dispatch: late-bound calls from Windows
// programs reach the virtual printer's members by name.
#pragma once

#include <windows.h>
#include <ole2.h>  // COM and automation, which windows.h leaves out here (WIN32_LEAN_AND_MEAN)

#include <memory>

#include "platform/automation.h"

namespace zfpcom {

// A new COM object (one reference, the caller's) answering for target; null when out
// of memory.
IDispatch* WrapDispatch(std::shared_ptr<platform::Dispatch> target);

// The platform object behind one of our own COM objects; null for any other object.
std::shared_ptr<platform::Dispatch> UnwrapDispatch(IUnknown* object);

}  // namespace zfpcom
