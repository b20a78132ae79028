// The COM in-process server around the virtual printer: what its pieces share.
#pragma once

#include <windows.h>
#include <ole2.h>  // COM and automation, which windows.h leaves out here (WIN32_LEAN_AND_MEAN)

namespace zfpcom {

// The class of "Zfpcom.ZekaFP": {EBB67D43-19FF-4247-9290-4E3AB7965705}.
inline constexpr CLSID kClassId = {0xebb67d43, 0x19ff, 0x4247, {0x92, 0x90, 0x4e, 0x3a, 0xb7, 0x96, 0x57, 0x05}};

// Every live object and every factory lock holds the module; the DLL may be
// unloaded only when none is left.
void LockModule();
void UnlockModule();

}  // namespace zfpcom
