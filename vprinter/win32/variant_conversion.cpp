/*
 * Converts values between COM VARIANTs and platform::Variant in both directions, and stores
 * results back through by-reference arguments. FromVariant reads one VARIANT, following a
 * by-reference VT_VARIANT one level down by recursion, and widens every integer kind to int64 and
 * every real kind to double. ToVariant builds a fresh VARIANT that the caller owns. WriteBack
 * builds a value with ToVariant, coerces it to the type the caller passed by reference, and moves
 * it into that slot after freeing or releasing what the slot held.
 */
#include "vprinter/win32/variant_conversion.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/win32/wide_text.h"
#include "vprinter/win32/dispatch_object.h"

namespace zfpcom {

namespace {

using Type = platform::Variant::Type;

// A VARIANT's value, read through its pointer when it is passed by reference.
template <typename T>
T Value(const VARIANT& in, T direct, const T* reference) {
  // FromVariant has already rejected a by-reference VARIANT with a null pointer, so the
  // dereference here always has a target.
  return (V_VT(&in) & VT_BYREF) ? *reference : direct;
}

// Always succeeds, so each case of the switch can return its result directly.
HRESULT Integer(std::int64_t value, Type type, platform::Variant& out) {
  out.type = type;
  out.integer = value;
  return S_OK;
}

HRESULT Real(double value, Type type, platform::Variant& out) {
  out.type = type;
  out.real = value;
  return S_OK;
}

// The type is set before the null check, so a null interface yields a typed value with no object.
// A live object that WrapDispatch did not create unwraps to null and is refused.
HRESULT Object(IUnknown* object, Type type, platform::Variant& out) {
  out.type = type;
  if (!object) return S_OK;  // a null object is a valid value
  out.object = UnwrapDispatch(object);
  return out.object ? S_OK : DISP_E_TYPEMISMATCH;
}

// Currency and decimal values go through the system's conversion to a double.
HRESULT ViaDouble(const VARIANT& in, platform::Variant& out) {
  // Only a VT_R8 can come out of the conversion, so converted needs no VariantClear. A decimal
  // with more digits than a double holds is rounded here.
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT result = VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&in), LOCALE_INVARIANT, 0, VT_R8);
  if (FAILED(result)) return result;
  return Real(V_R8(&converted), Type::Double, out);
}

// Bytes of a by-reference scalar of this type, 0 for the types that own resources or
// cannot be stored back.
std::size_t ScalarSize(VARTYPE type) {
  // WriteBack uses this size to copy a coerced scalar into the caller's storage. VT_BSTR,
  // VT_DISPATCH and VT_UNKNOWN are handled before it is reached; VT_DECIMAL and anything else give
  // 0 and end in DISP_E_TYPEMISMATCH.
  switch (type) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

HRESULT FromVariant(const VARIANT& in, platform::Variant& out) {
  // Resetting first means every field a case does not set keeps its default, even when the
  // conversion fails.
  out = platform::Variant();
  const VARTYPE type = V_VT(&in) & ~VT_BYREF;
  const bool byRef = (V_VT(&in) & VT_BYREF) != 0;
  if (byRef && !V_BYREF(&in)) return E_POINTER;
  // A bare VT_VARIANT is invalid. The by-reference form is read through, and byRef is forced true
  // so WriteBack later targets the caller's outer VARIANT.
  if (type == VT_VARIANT) {
    if (!byRef) return DISP_E_BADVARTYPE;
    const HRESULT result = FromVariant(*V_VARIANTREF(&in), out);
    out.byRef = true;
    return result;
  }
  out.byRef = byRef;
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      return S_OK;
    case VT_ERROR:
      // The way a caller leaves an optional argument out.
      return Value(in, V_ERROR(&in), V_ERRORREF(&in)) == DISP_E_PARAMNOTFOUND ? S_OK : DISP_E_TYPEMISMATCH;
    case VT_I1:
      // The cast keeps the sign whatever the signedness of char, so a byte 0xFF reads as -1.
      return Integer(static_cast<signed char>(Value(in, V_I1(&in), V_I1REF(&in))), Type::Int8, out);
    case VT_UI1:
      return Integer(Value(in, V_UI1(&in), V_UI1REF(&in)), Type::UInt8, out);
    case VT_I2:
      return Integer(Value(in, V_I2(&in), V_I2REF(&in)), Type::Int16, out);
    case VT_UI2:
      return Integer(Value(in, V_UI2(&in), V_UI2REF(&in)), Type::UInt16, out);
    case VT_I4:
      return Integer(Value(in, V_I4(&in), V_I4REF(&in)), Type::Int32, out);
    case VT_INT:
      return Integer(Value(in, V_INT(&in), V_INTREF(&in)), Type::Int32, out);
    case VT_UI4:
      return Integer(Value(in, V_UI4(&in), V_UI4REF(&in)), Type::UInt32, out);
    case VT_UINT:
      return Integer(Value(in, V_UINT(&in), V_UINTREF(&in)), Type::UInt32, out);
    case VT_I8:
      return Integer(Value(in, V_I8(&in), V_I8REF(&in)), Type::Int64, out);
    case VT_UI8:
      // The bit pattern is kept: 2^63 is stored as INT64_MIN, and ToVariant's UInt64 case turns
      // such negative values back into VT_UI8.
      return Integer(static_cast<std::int64_t>(Value(in, V_UI8(&in), V_UI8REF(&in))), Type::UInt64, out);
    case VT_BOOL:
      // VARIANT_TRUE is -1; any non-zero value reads as 1.
      return Integer(Value(in, V_BOOL(&in), V_BOOLREF(&in)) != VARIANT_FALSE ? 1 : 0, Type::Bool, out);
    case VT_R4:
      return Real(Value(in, V_R4(&in), V_R4REF(&in)), Type::Float, out);
    case VT_R8:
      return Real(Value(in, V_R8(&in), V_R8REF(&in)), Type::Double, out);
    case VT_DATE:
      return Real(Value(in, V_DATE(&in), V_DATEREF(&in)), Type::Date, out);
    case VT_CY:
    case VT_DECIMAL:
      return ViaDouble(in, out);
    case VT_BSTR: {
      // A null BSTR reads as empty text. The length comes from SysStringLen, so embedded null
      // characters survive.
      const BSTR text = Value(in, V_BSTR(&in), V_BSTRREF(&in));
      out.type = Type::Text;
      out.text = platform::win32::Utf8(std::wstring_view(text ? text : L"", SysStringLen(text)));
      return S_OK;
    }
    case VT_DISPATCH:
      return Object(Value(in, V_DISPATCH(&in), V_DISPATCHREF(&in)), Type::Object, out);
    case VT_UNKNOWN:
      return Object(Value(in, V_UNKNOWN(&in), V_UNKNOWNREF(&in)), Type::Unknown, out);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToVariant(const platform::Variant& in, VARIANT& out) {
  // VariantInit leaves VT_EMPTY, which is already the whole answer for Type::Empty.
  VariantInit(&out);
  switch (in.type) {
    case Type::Empty:
      return S_OK;
    case Type::Bool:
      V_VT(&out) = VT_BOOL;
      V_BOOL(&out) = in.integer ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case Type::UInt64:
      // For example, 2^64-1 arrives as -1 and leaves as VT_UI8 0xFFFFFFFFFFFFFFFF.
      if (in.integer < 0) {  // above the signed range: only an unsigned 64-bit value holds it
        V_VT(&out) = VT_UI8;
        V_UI8(&out) = static_cast<std::uint64_t>(in.integer);
        return S_OK;
      }
      [[fallthrough]];
    case Type::Int8:
    case Type::UInt8:
    case Type::Int16:
    case Type::UInt16:
    case Type::Int32:
    case Type::UInt32:
    case Type::Int64:
      // For example, 3000000000 is above INT32_MAX and becomes VT_I8, while -5 becomes VT_I4.
      if (in.integer >= std::numeric_limits<std::int32_t>::min() &&
          in.integer <= std::numeric_limits<std::int32_t>::max()) {
        V_VT(&out) = VT_I4;
        V_I4(&out) = static_cast<LONG>(in.integer);
      } else {
        V_VT(&out) = VT_I8;
        V_I8(&out) = in.integer;
      }
      return S_OK;
    case Type::Float:
    case Type::Double:
      V_VT(&out) = VT_R8;
      V_R8(&out) = in.real;
      return S_OK;
    case Type::Date:
      V_VT(&out) = VT_DATE;
      V_DATE(&out) = in.real;
      return S_OK;
    case Type::Text: {
      const std::wstring wide = platform::win32::Wide(in.text);
      const BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (!text) return E_OUTOFMEMORY;
      V_VT(&out) = VT_BSTR;
      V_BSTR(&out) = text;
      return S_OK;
    }
    case Type::Object:
    // Both kinds go out as VT_DISPATCH, and a missing object goes out as a null IDispatch.
    case Type::Unknown: {
      IDispatch* object = nullptr;
      if (in.object) {
        object = WrapDispatch(in.object);
        if (!object) return E_OUTOFMEMORY;
      }
      V_VT(&out) = VT_DISPATCH;
      V_DISPATCH(&out) = object;
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT WriteBack(const platform::Variant& value, const VARIANT& reference) {
  const VARTYPE type = V_VT(&reference) & ~VT_BYREF;
  // The reference must be by-reference with a non-null pointer before anything is written through
  // it.
  if (!(V_VT(&reference) & VT_BYREF) || !V_BYREF(&reference)) return E_INVALIDARG;
  if (type == VT_VARIANT) {
    VARIANT* target = V_VARIANTREF(&reference);
    // A variant that itself holds a reference gets the value where that reference points.
    if (V_VT(target) & VT_BYREF) return WriteBack(value, *target);
    VARIANT fresh;
    const HRESULT result = ToVariant(value, fresh);
    if (FAILED(result)) return result;
    // Clearing frees the target's old string or releases its old object before fresh's contents
    // take its place.
    VariantClear(target);
    *target = fresh;  // the target takes over what fresh owns
    return S_OK;
  }
  VARIANT fresh;
  HRESULT result = ToVariant(value, fresh);
  // The conversion happens in place, so Int32 5 becomes "5" for a VT_BSTR slot. A failure, such as
  // 300 into VT_UI1, returns before the reference is touched.
  if (SUCCEEDED(result)) result = VariantChangeTypeEx(&fresh, &fresh, LOCALE_INVARIANT, 0, type);
  if (FAILED(result)) {
    VariantClear(&fresh);
    return result;
  }
  switch (type) {
    case VT_BSTR:
      // The new BSTR now belongs to the caller's slot, so fresh is not cleared afterwards.
      SysFreeString(*V_BSTRREF(&reference));
      *V_BSTRREF(&reference) = V_BSTR(&fresh);
      return S_OK;
    case VT_DISPATCH:
      if (*V_DISPATCHREF(&reference)) (*V_DISPATCHREF(&reference))->Release();
      *V_DISPATCHREF(&reference) = V_DISPATCH(&fresh);
      return S_OK;
    case VT_UNKNOWN:
      if (*V_UNKNOWNREF(&reference)) (*V_UNKNOWNREF(&reference))->Release();
      *V_UNKNOWNREF(&reference) = V_UNKNOWN(&fresh);
      return S_OK;
    default: {
      const std::size_t size = ScalarSize(type);
      if (size == 0) {
        VariantClear(&fresh);
        return DISP_E_TYPEMISMATCH;
      }
      // After the coercion fresh holds exactly this type, so size bytes cover the whole value.
      std::memcpy(V_BYREF(&reference), &V_UI1(&fresh), size);  // every scalar starts at the same place
      return S_OK;
    }
  }
}

}  // namespace zfpcom
