/*
 * Exposes a platform::Dispatch target to COM as a late-bound IDispatch with no type library.
 * GetIDsOfNames gives each distinct name an identifier, ignoring ASCII case. Invoke maps the
 * identifier back to its name, puts the arguments in call order, calls the target, writes
 * by-reference arguments back and converts the result. A failure from the target becomes
 * DISP_E_MEMBERNOTFOUND or an exception filled in by Raise. Each wrapper holds the module lock
 * while it lives, and UnwrapDispatch recovers a wrapper's target through the private kOwnObject
 * interface identifier.
 */
#include "vprinter/win32/dispatch_object.h"

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/wide_text.h"
#include "vprinter/win32/module.h"
#include "vprinter/win32/variant_conversion.h"

namespace zfpcom {

namespace {

// Asked for by UnwrapDispatch only: tells our own objects from foreign ones.
// {0F4C3A85-7D41-4C0E-A3E8-6B1D2C9F5E17}
constexpr IID kOwnObject = {0x0f4c3a85, 0x7d41, 0x4c0e, {0xa3, 0xe8, 0x6b, 0x1d, 0x2c, 0x9f, 0x5e, 0x17}};

// Reported as the source of every exception that Raise fills in.
constexpr wchar_t kSource[] = L"Zfpcom.ZekaFP";

// Only ASCII letters are folded, so all other bytes of UTF-8 names must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The printer answers an unknown member with a failure whose text says so.
bool UnknownMember(std::string_view error) {
  constexpr std::string_view kUnknown = "unknown member";
  // Compares only the leading characters, ignoring case. A shorter error text gives a shorter
  // prefix, which fails SameName's size check.
  return SameName(error.substr(0, kUnknown.size()), kUnknown);
}

void Raise(EXCEPINFO* exception, const std::string& description) {
  if (!exception) return;
  *exception = EXCEPINFO();
  exception->bstrSource = SysAllocString(kSource);
  const std::wstring wide = platform::win32::Wide(description);
  exception->bstrDescription = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  exception->scode = E_FAIL;
}

class DispatchObject final : public IDispatch {
 public:
  // Each living wrapper holds the module lock, and the destructor releases it.
  explicit DispatchObject(std::shared_ptr<platform::Dispatch> target) : target_(std::move(target)) { LockModule(); }
  ~DispatchObject() { UnlockModule(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  const std::shared_ptr<platform::Dispatch>& target() const { return target_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // For kOwnObject it hands back the same IDispatch pointer, which UnwrapDispatch casts back to
    // this class.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kOwnObject) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // Deleting at zero runs the destructor, which unlocks the module.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // No type library: callers bind by name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }

  // The printer knows its members only when called, so every name gets an identifier
  // here (the same one for every spelling) and an unknown one fails at Invoke.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0 || !names[0]) return E_INVALIDARG;
    try {
      const std::string name = platform::win32::Utf8(names[0]);
      std::size_t index = 0;
      while (index < names_.size() && !SameName(names_[index], name)) ++index;
      if (index == names_.size()) names_.push_back(name);
      ids[0] = static_cast<DISPID>(index + 1);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    // Named parameters are not supported: the members take positional arguments.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Any extra names, which would be named parameters, get DISPID_UNKNOWN. The call then returns
    // DISP_E_UNKNOWNNAME while still filling in the member's identifier.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argumentError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // Only identifiers that GetIDsOfNames has handed out are accepted.
    if (id < 1 || static_cast<std::size_t>(id) > names_.size()) return DISP_E_MEMBERNOTFOUND;
    if (!parameters || (parameters->cArgs > 0 && !parameters->rgvarg)) return E_INVALIDARG;
    platform::InvokeKind kind;
    // The put flags are tested before named arguments are refused, because a put carries its value
    // as the single named argument DISPID_PROPERTYPUT.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      // The new value comes as the one named argument, rgvarg[0].
      if (parameters->cArgs == 0 || parameters->cNamedArgs != 1 || !parameters->rgdispidNamedArgs ||
          parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
        return DISP_E_PARAMNOTOPTIONAL;
      }
      kind = platform::InvokeKind::PropertyPut;
    } else if (parameters->cNamedArgs != 0) {
      return DISP_E_NONAMEDARGS;
    } else if (flags & DISPATCH_PROPERTYGET) {
      kind = platform::InvokeKind::Get;
    } else if (flags & DISPATCH_METHOD) {
      kind = platform::InvokeKind::Method;
    } else {
      return E_INVALIDARG;
    }

    try {
      // COM passes the arguments last first; the printer takes them in call order.
      const UINT count = parameters->cArgs;
      std::vector<platform::Variant> arguments(count);
      for (UINT i = 0; i < count; ++i) {
        // Example: a call Foo(a, b) arrives as rgvarg {b, a}, and i = 0 reads rgvarg[1], which is
        // a. argumentError gives the failing argument's position in rgvarg.
        const HRESULT converted = FromVariant(parameters->rgvarg[count - 1 - i], arguments[i]);
        if (FAILED(converted)) {
          if (argumentError) *argumentError = count - 1 - i;
          return converted;
        }
      }
      platform::Variant value;
      std::string error;
      if (!target_->Invoke(names_[static_cast<std::size_t>(id - 1)], kind, arguments, value, error)) {
        // An unknown member is reported the same way as an identifier that was never handed out.
        if (UnknownMember(error)) return DISP_E_MEMBERNOTFOUND;
        Raise(exception, error);
        return DISP_E_EXCEPTION;
      }
      // By-reference arguments are written back only after a successful call.
      for (UINT i = 0; i < count; ++i) {
        if (arguments[i].byRef) WriteBack(arguments[i], parameters->rgvarg[count - 1 - i]);
      }
      // A caller that wants no result passes null, and the value is dropped.
      return result ? ToVariant(value, *result) : S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception& failure) {
      Raise(exception, failure.what());
      return DISP_E_EXCEPTION;
    }
  }

 private:
  // Starts at 1: WrapDispatch returns this reference to its caller.
  LONG references_ = 1;
  std::shared_ptr<platform::Dispatch> target_;
  std::vector<std::string> names_;  // DISPID n names names_[n - 1]
};

}  // namespace

IDispatch* WrapDispatch(std::shared_ptr<platform::Dispatch> target) {
  // nothrow new gives nullptr when memory runs out.
  return new (std::nothrow) DispatchObject(std::move(target));
}

std::shared_ptr<platform::Dispatch> UnwrapDispatch(IUnknown* object) {
  void* own = nullptr;
  // A null object or a failed QueryInterface gives nullptr.
  if (!object || FAILED(object->QueryInterface(kOwnObject, &own))) return nullptr;
  auto* wrapper = static_cast<DispatchObject*>(static_cast<IDispatch*>(own));
  std::shared_ptr<platform::Dispatch> target = wrapper->target();
  // Releases the reference that QueryInterface added; the copied shared_ptr keeps the target alive
  // after the wrapper goes.
  wrapper->Release();
  return target;
}

}  // namespace zfpcom
