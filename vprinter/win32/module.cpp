// The DLL's entry points for COM: the class factory of "Zfpcom.ZekaFP" and the
// unload test. Each created object is a fresh virtual printer over the state folder
// "vprinter" under the working folder of the process that creates it.
#include "vprinter/win32/module.h"

#include <exception>
#include <memory>

#include "platform/paths.h"
#include "vprinter/win32/dispatch_object.h"
#include "vprinter/zekafp.h"

namespace zfpcom {

namespace {

LONG moduleLocks = 0;

// One factory for the process, never freed; its references lock the module so the
// DLL stays loaded while a client holds it.
class ClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    LockModule();
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    UnlockModule();
    return 1;
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    std::shared_ptr<platform::Dispatch> printer;
    try {
      printer = vprinter::CreateZekaFP(platform::CurrentFolderText() + "vprinter");
    } catch (const std::exception&) {
      return E_FAIL;  // no exception may cross the COM boundary
    }
    if (!printer) return E_FAIL;
    IDispatch* wrapper = WrapDispatch(std::move(printer));
    if (!wrapper) return E_OUTOFMEMORY;
    const HRESULT result = wrapper->QueryInterface(iid, object);
    wrapper->Release();
    return result;
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      LockModule();
    } else {
      UnlockModule();
    }
    return S_OK;
  }
};

ClassFactory factory;

}  // namespace

void LockModule() { InterlockedIncrement(&moduleLocks); }
void UnlockModule() { InterlockedDecrement(&moduleLocks); }

}  // namespace zfpcom

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (classId != zfpcom::kClassId) return CLASS_E_CLASSNOTAVAILABLE;
  return zfpcom::factory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() { return InterlockedCompareExchange(&zfpcom::moduleLocks, 0, 0) == 0 ? S_OK : S_FALSE; }
