// COM VARIANTs <-> platform::Variant, for the arguments and results of late-bound
// calls on the virtual printer.
#pragma once

#include <windows.h>
#include <ole2.h>  // COM and automation, which windows.h leaves out here (WIN32_LEAN_AND_MEAN)

#include "platform/automation.h"

namespace zfpcom {

// An argument as the printer takes it: by-reference values read through, a left-out
// optional argument (DISP_E_PARAMNOTFOUND) as Empty, texts as UTF-8. Fails with
// DISP_E_TYPEMISMATCH for kinds the printer has no use for (arrays, foreign objects).
HRESULT FromVariant(const VARIANT& in, platform::Variant& out);

// A result for the caller (out needs no clearing first): integers as VT_I4 when they
// fit, else VT_I8; reals as VT_R8; texts as BSTR; objects as new IDispatch wrappers.
HRESULT ToVariant(const platform::Variant& in, VARIANT& out);

// Stores the value a member left in a by-reference argument back where it points,
// converted to the type the caller passed.
HRESULT WriteBack(const platform::Variant& value, const VARIANT& reference);

}  // namespace zfpcom
