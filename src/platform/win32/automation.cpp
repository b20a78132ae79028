// The COM client: objects created from a ProgID through their class factory and
// called late-bound through IDispatch.
#include "platform/automation.h"

#include <windows.h>
// after windows.h, which it needs
#include <oleauto.h>

#include <cstdio>

#include "platform/win32/wide_text.h"

namespace platform {

namespace {

using win32::Utf8;
using win32::Wide;

// Formats as "message (0x%08lX)", or as the code alone when the system has no text for it.
// FormatMessageW allocates the message buffer, which LocalFree releases whenever one was returned.
std::string HresultText(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  wchar_t* message = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length > 0 && message) {
    // Trailing CR, LF and blanks are trimmed so the code can follow on the same line.
    text = Utf8(std::wstring_view(message, length));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  }
  if (message) LocalFree(message);
  return text.empty() ? std::string(code) : text + " (" + code + ")";
}

// Owns one reference to an IDispatch.
class ComDispatch : public Dispatch {
 public:
  // Adopts a reference the caller already holds, without adding one; the destructor releases
  // exactly that reference.
  explicit ComDispatch(IDispatch* dispatch) : dispatch_(dispatch) {}
  ~ComDispatch() override { dispatch_->Release(); }
  ComDispatch(const ComDispatch&) = delete;
  ComDispatch& operator=(const ComDispatch&) = delete;

  IDispatch* Get() const { return dispatch_; }

  bool Invoke(const std::string& member, InvokeKind kind, std::vector<Variant>& arguments, Variant& result,
              std::string& error) override;

 private:
  IDispatch* dispatch_;
};

// A reference to a COM interface wrapped for the portable side (null stays null).
std::shared_ptr<Dispatch> Wrapped(IDispatch* dispatch) {
  // The pointer comes from a VARIANT that is cleared later, which releases that VARIANT's own
  // reference, so the wrapper takes a fresh one.
  if (!dispatch) return nullptr;
  dispatch->AddRef();
  return std::make_shared<ComDispatch>(dispatch);
}

// Fills an owned VARIANT from a Variant; the caller clears it.
bool FromVariant(const Variant& in, VARIANT& out, std::string& error) {
  // Numbers are stored by value; only Text and object arguments hand out a resource, a BSTR or a
  // reference, which the later VariantClear frees.
  VariantInit(&out);
  switch (in.type) {
    case Variant::Type::Empty:
      // An argument left out.
      out.vt = VT_ERROR;
      out.scode = DISP_E_PARAMNOTFOUND;
      return true;
    case Variant::Type::Bool:
      out.vt = VT_BOOL;
      // VARIANT_TRUE is -1, not 1, so any nonzero integer maps to it.
      out.boolVal = in.integer != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case Variant::Type::Int8:
      out.vt = VT_I1;
      out.cVal = static_cast<CHAR>(in.integer);
      return true;
    case Variant::Type::UInt8:
      out.vt = VT_UI1;
      out.bVal = static_cast<BYTE>(in.integer);
      return true;
    case Variant::Type::Int16:
      out.vt = VT_I2;
      out.iVal = static_cast<SHORT>(in.integer);
      return true;
    case Variant::Type::UInt16:
      out.vt = VT_UI2;
      out.uiVal = static_cast<USHORT>(in.integer);
      return true;
    case Variant::Type::Int32:
      out.vt = VT_I4;
      out.lVal = static_cast<LONG>(in.integer);
      return true;
    case Variant::Type::UInt32:
      out.vt = VT_UI4;
      out.ulVal = static_cast<ULONG>(in.integer);
      return true;
    case Variant::Type::Int64:
      out.vt = VT_I8;
      out.llVal = in.integer;
      return true;
    case Variant::Type::UInt64:
      out.vt = VT_UI8;
      out.ullVal = static_cast<ULONGLONG>(in.integer);
      return true;
    case Variant::Type::Float:
      out.vt = VT_R4;
      out.fltVal = static_cast<float>(in.real);
      return true;
    case Variant::Type::Double:
      out.vt = VT_R8;
      out.dblVal = in.real;
      return true;
    case Variant::Type::Date:
      out.vt = VT_DATE;
      out.date = in.real;
      return true;
    case Variant::Type::Text: {
      const std::wstring wide = Wide(in.text);
      // The length is passed so that the BSTR keeps embedded NUL characters. vt is set only after
      // the allocation succeeded, so a failure leaves an empty VARIANT that clearing ignores.
      out.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (!out.bstrVal) {
        error = "out of memory for a text argument";
        return false;
      }
      out.vt = VT_BSTR;
      return true;
    }
    case Variant::Type::Object:
    case Variant::Type::Unknown: {
      IDispatch* dispatch = nullptr;
      if (in.object) {
        // Only objects wrapped by this file can be passed on, since their raw IDispatch is needed;
        // a null object goes as a null pointer of the chosen type.
        auto* com = dynamic_cast<ComDispatch*>(in.object.get());
        if (!com) {
          error = "the object argument is not a COM object";
          return false;
        }
        dispatch = com->Get();
        // The VARIANT gets its own reference because CallArguments clears it after the call, while
        // the shared wrapper keeps its own.
        dispatch->AddRef();
      }
      if (in.type == Variant::Type::Object) {
        out.vt = VT_DISPATCH;
        out.pdispVal = dispatch;
      } else {
        out.vt = VT_UNKNOWN;
        out.punkVal = dispatch;
      }
      return true;
    }
  }
  error = "unsupported argument type";
  return false;
}

// Reads a VARIANT (by value or by reference) into a Variant.
bool ToVariant(const VARIANT& given, Variant& out, std::string& error) {
  VARIANT in;
  VariantInit(&in);
  // VariantCopyInd follows a by-reference VARIANT to its value and copies that value, so every
  // case below reads direct fields; the copy is cleared at the end on every branch.
  HRESULT hr = VariantCopyInd(&in, const_cast<VARIANT*>(&given));  // only read
  if (FAILED(hr)) {
    error = HresultText(hr);
    return false;
  }
  // Only byRef survives the reset, since CopyBack calls this on a caller's argument, and a later
  // call must still pass that argument by reference.
  const bool byRef = out.byRef;
  out = Variant();
  out.byRef = byRef;
  bool ok = true;
  switch (in.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:  // a value left out
      break;
    case VT_BOOL:
      out.type = Variant::Type::Bool;
      out.integer = in.boolVal != VARIANT_FALSE ? 1 : 0;
      break;
    case VT_I1:
      out.type = Variant::Type::Int8;
      out.integer = in.cVal;
      break;
    case VT_UI1:
      out.type = Variant::Type::UInt8;
      out.integer = in.bVal;
      break;
    case VT_I2:
      out.type = Variant::Type::Int16;
      out.integer = in.iVal;
      break;
    case VT_UI2:
      out.type = Variant::Type::UInt16;
      out.integer = in.uiVal;
      break;
    case VT_I4:
    case VT_INT:
      out.type = Variant::Type::Int32;
      out.integer = in.lVal;
      break;
    case VT_UI4:
    case VT_UINT:
      out.type = Variant::Type::UInt32;
      out.integer = in.ulVal;
      break;
    case VT_I8:
      out.type = Variant::Type::Int64;
      out.integer = in.llVal;
      break;
    case VT_UI8:
      out.type = Variant::Type::UInt64;
      out.integer = static_cast<std::int64_t>(in.ullVal);
      break;
    case VT_R4:
      out.type = Variant::Type::Float;
      out.real = in.fltVal;
      break;
    case VT_R8:
      out.type = Variant::Type::Double;
      out.real = in.dblVal;
      break;
    case VT_DATE:
      out.type = Variant::Type::Date;
      out.real = in.date;
      break;
    case VT_BSTR:
      out.type = Variant::Type::Text;
      // A null BSTR becomes empty text; SysStringLen supplies the length, so embedded NULs are
      // kept.
      out.text = in.bstrVal ? Utf8(std::wstring_view(in.bstrVal, SysStringLen(in.bstrVal))) : std::string();
      break;
    case VT_DISPATCH:
      out.type = Variant::Type::Object;
      // Wrapped adds its own reference, because clearing in at the end releases the copy's
      // reference.
      out.object = Wrapped(in.pdispVal);
      break;
    case VT_UNKNOWN: {
      IDispatch* dispatch = nullptr;
      // An IUnknown counts as an object only when it also answers to IDispatch; otherwise only its
      // type is kept and no pointer is held.
      if (in.punkVal && SUCCEEDED(in.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        out.type = Variant::Type::Object;
        out.object = std::make_shared<ComDispatch>(dispatch);  // takes the reference QueryInterface gave
      } else {
        out.type = Variant::Type::Unknown;
      }
      break;
    }
    default: {
      // Currency, decimal and the like: as a number. A wire number never depends on
      // the user's locale (in ro-RO "12.5" would read as 125).
      VARIANT real;
      VariantInit(&real);
      // The conversion writes into a separate VARIANT, which is cleared whether or not it worked.
      hr = VariantChangeTypeEx(&real, &in, LOCALE_INVARIANT, 0, VT_R8);
      if (SUCCEEDED(hr)) {
        out.type = Variant::Type::Double;
        out.real = real.dblVal;
      } else {
        // The VARTYPE is written as a decimal number, followed by the system's reason the
        // conversion failed.
        error = "unsupported result type " + std::to_string(in.vt) + ": " + HresultText(hr);
        ok = false;
      }
      VariantClear(&real);
    }
  }
  VariantClear(&in);
  return ok;
}

// The arguments of one call: owned values, and what is handed to Invoke (reversed;
// a by-reference argument points into its owned value).
class CallArguments {
 public:
  // Every slot starts empty, so the destructor can clear slots that a failed Set never reached.
  explicit CallArguments(std::size_t count) : values_(count), passed_(count) {
    for (VARIANT& value : values_) VariantInit(&value);
    for (VARIANT& value : passed_) VariantInit(&value);
  }
  // Only values_ is cleared, because passed_ holds shallow copies of its entries or pointers into
  // them. Clearing both would free each BSTR or reference twice.
  ~CallArguments() {
    for (VARIANT& value : values_) VariantClear(&value);
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;

  bool Set(const std::vector<Variant>& arguments, std::string& error) {
    const std::size_t count = arguments.size();
    for (std::size_t i = 0; i < count; ++i) {
      VARIANT& value = values_[i];
      if (!FromVariant(arguments[i], value, error)) return false;
      // IDispatch::Invoke takes arguments last-first: with three arguments, the first lands in
      // passed_[2] and the third in passed_[0].
      VARIANT& passed = passed_[count - 1 - i];
      // An omitted argument goes by value even when it is marked by reference, so the callee sees
      // DISP_E_PARAMNOTFOUND and uses its default.
      if (!arguments[i].byRef || value.vt == VT_ERROR) {
        passed = value;  // a shallow copy: the value stays owned by values_
        continue;
      }
      // A by-reference argument points at its field in values_. Whatever the member writes there
      // is what CopyBack reads, so values_ must not be resized while the call runs.
      passed.vt = static_cast<VARTYPE>(value.vt | VT_BYREF);
      switch (value.vt) {
        case VT_BOOL:
          passed.pboolVal = &value.boolVal;
          break;
        case VT_I1:
          passed.pcVal = &value.cVal;
          break;
        case VT_UI1:
          passed.pbVal = &value.bVal;
          break;
        case VT_I2:
          passed.piVal = &value.iVal;
          break;
        case VT_UI2:
          passed.puiVal = &value.uiVal;
          break;
        case VT_I4:
          passed.plVal = &value.lVal;
          break;
        case VT_UI4:
          passed.pulVal = &value.ulVal;
          break;
        case VT_I8:
          passed.pllVal = &value.llVal;
          break;
        case VT_UI8:
          passed.pullVal = &value.ullVal;
          break;
        case VT_R4:
          passed.pfltVal = &value.fltVal;
          break;
        case VT_R8:
          passed.pdblVal = &value.dblVal;
          break;
        case VT_DATE:
          passed.pdate = &value.date;
          break;
        case VT_BSTR:
          passed.pbstrVal = &value.bstrVal;
          break;
        case VT_DISPATCH:
          passed.ppdispVal = &value.pdispVal;
          break;
        case VT_UNKNOWN:
          passed.ppunkVal = &value.punkVal;
          break;
        default:
          passed = value;
          break;
      }
    }
    return true;
  }

  // What the member left in the by-reference arguments.
  void CopyBack(std::vector<Variant>& arguments) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      std::string ignored;
      // Errors are dropped because the call itself has already succeeded; a value that cannot be
      // read back leaves the argument either empty or as it was.
      if (arguments[i].byRef) ToVariant(values_[i], arguments[i], ignored);
    }
  }

  // Null rather than a pointer to nothing when there are no arguments, matching a count of 0.
  VARIANTARG* Passed() { return passed_.empty() ? nullptr : passed_.data(); }
  UINT Count() const { return static_cast<UINT>(passed_.size()); }

 private:
  std::vector<VARIANT> values_;
  std::vector<VARIANTARG> passed_;
};

// Lets the server fill the record lazily first. Takes the description, or else the text of scode,
// or of wCode when scode is 0. Frees the three BSTRs of the record.
std::string ExceptionText(EXCEPINFO& info) {
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  std::string text;
  if (info.bstrDescription) text = Utf8(std::wstring_view(info.bstrDescription, SysStringLen(info.bstrDescription)));
  if (text.empty()) text = HresultText(info.scode != 0 ? info.scode : static_cast<HRESULT>(info.wCode));
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  return text;
}

bool ComDispatch::Invoke(const std::string& member, InvokeKind kind, std::vector<Variant>& arguments, Variant& result,
                         std::string& error) {
  std::wstring name = Wide(member);
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  // The member is looked up by name again on every call; a name the object does not know is
  // reported plainly rather than as a system message.
  HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    error = hr == DISP_E_UNKNOWNNAME ? "unknown member" : HresultText(hr);
    return false;
  }
  CallArguments call(arguments.size());
  if (!call.Set(arguments, error)) return false;
  // There are no named arguments unless a property put adds one below.
  DISPPARAMS parameters = {call.Passed(), nullptr, call.Count(), 0};
  WORD flags = DISPATCH_METHOD;
  DISPID putId = DISPID_PROPERTYPUT;
  if (kind == InvokeKind::Get) {
    // A get may be answered by either a method or a property of that name.
    flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  } else if (kind == InvokeKind::PropertyPut) {
    // The value goes as the named argument DISPID_PROPERTYPUT (rgvarg[0]).
    flags = DISPATCH_PROPERTYPUT;
    parameters.rgdispidNamedArgs = &putId;
    parameters.cNamedArgs = 1;
  }
  VARIANT answer;
  VariantInit(&answer);
  EXCEPINFO exception = {};
  UINT badArgument = 0;
  hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                         kind == InvokeKind::PropertyPut ? nullptr : &answer, &exception, &badArgument);
  if (FAILED(hr)) {
    VariantClear(&answer);
    if (hr == DISP_E_EXCEPTION) {
      error = ExceptionText(exception);
    } else {
      error = HresultText(hr);
      if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND) {
        // badArgument indexes the reversed rgvarg, so subtracting it from the count gives the
        // caller's 1-based position: with three arguments, index 0 is argument 3.
        error += " (argument " + std::to_string(arguments.size() - badArgument) + ")";
      }
    }
    return false;
  }
  // By-reference values are copied back only after a successful call; on failure the caller's
  // arguments stay untouched.
  call.CopyBack(arguments);
  // result is reset for every kind, so a call or a put leaves it Empty.
  result = Variant();
  bool ok = true;
  if (kind == InvokeKind::Get) {
    // Only a get reads answer; a method call's return value is dropped by the VariantClear below.
    ok = ToVariant(answer, result, error);
  }
  VariantClear(&answer);
  return ok;
}

}  // namespace

// Resolves the name to a CLSID, gets the class factory of an in-process or local server, and
// creates one instance through IDispatch. On failure, error names the step and the system's
// reason, and the result is null.
std::shared_ptr<Dispatch> CreateObjectByProgId(const std::string& progId, bool initialize, std::string& error) {
  if (initialize) CoInitialize(nullptr);  // S_FALSE when this thread already was: fine
  const std::wstring wide = Wide(progId);
  CLSID clsid;
  // A name starting with "{" is read as a CLSID written in braces rather than as a ProgID.
  HRESULT hr = !wide.empty() && wide.front() == L'{' ? CLSIDFromString(wide.c_str(), &clsid)
                                                     : CLSIDFromProgID(wide.c_str(), &clsid);
  if (FAILED(hr)) {
    error = "Class not registered: " + progId + ": " + HresultText(hr);
    return nullptr;
  }
  IClassFactory* factory = nullptr;
  hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                        reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) {
    error = "No class factory for " + progId + ": " + HresultText(hr);
    return nullptr;
  }
  IDispatch* dispatch = nullptr;
  hr = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // The factory is released at once, whether or not creation succeeded.
  factory->Release();
  // A success that returns no object is treated as a failure too.
  if (FAILED(hr) || !dispatch) {
    error = "Cannot create " + progId + ": " + HresultText(hr);
    return nullptr;
  }
  // The wrapper takes the reference CreateInstance returned, without adding one.
  return std::make_shared<ComDispatch>(dispatch);
}

}  // namespace platform
