// regsvr32's entry points: the registry keys that make "Zfpcom.ZekaFP" create the
// virtual printer from this DLL. They go to HKEY_CLASSES_ROOT (for every user); a
// user without the right to write there gets them in HKCU\Software\Classes.
#include <string>
#include <vector>

#include "vprinter/win32/module.h"

namespace zfpcom {

namespace {

const std::wstring kProgId = L"Zfpcom.ZekaFP";
const std::wstring kVersionedProgId = L"Zfpcom.ZekaFP.1";
const std::wstring kDescription = L"Zorvane virtual fiscal printer";

std::wstring ClassIdText() {
  wchar_t text[64] = {};
  StringFromGUID2(kClassId, text, 64);
  return text;
}

// The full path of this DLL, wherever it was loaded from.
std::wstring ModulePath() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModulePath), &module);
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // truncated: try a larger buffer
  }
}

struct Value {
  std::wstring key;
  const wchar_t* name;  // null: the key's default value
  std::wstring data;
};

std::vector<Value> Values(const std::wstring& modulePath) {
  const std::wstring classId = ClassIdText();
  const std::wstring classKey = L"CLSID\\" + classId;
  return {
      {kProgId, nullptr, kDescription},
      {kProgId + L"\\CLSID", nullptr, classId},
      {kProgId + L"\\CurVer", nullptr, kVersionedProgId},
      {kVersionedProgId, nullptr, kDescription},
      {kVersionedProgId + L"\\CLSID", nullptr, classId},
      {classKey, nullptr, kDescription},
      {classKey + L"\\InprocServer32", nullptr, modulePath},
      {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {classKey + L"\\ProgID", nullptr, kVersionedProgId},
      {classKey + L"\\VersionIndependentProgID", nullptr, kProgId},
  };
}

LONG Write(HKEY root, const Value& value) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(root, value.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data.c_str()),
                          static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result;
}

// Removes a ProgID only while it still names our class: another library may have
// taken it over since.
LONG RemoveProgId(HKEY root, const std::wstring& progId) {
  wchar_t classId[64] = {};
  DWORD size = sizeof classId;
  const LONG read = RegGetValueW(root, (progId + L"\\CLSID").c_str(), nullptr, RRF_RT_REG_SZ, nullptr, classId, &size);
  if (read != ERROR_SUCCESS || ClassIdText() != classId) return ERROR_SUCCESS;
  return RegDeleteTreeW(root, progId.c_str());
}

LONG Remove(HKEY root) {
  LONG first = ERROR_SUCCESS;
  for (const LONG result : {RemoveProgId(root, kProgId), RemoveProgId(root, kVersionedProgId),
                            RegDeleteTreeW(root, (L"CLSID\\" + ClassIdText()).c_str())}) {
    if (first == ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) first = result;
  }
  return first;
}

LONG Register(HKEY root, const std::wstring& modulePath) {
  for (const Value& value : Values(modulePath)) {
    const LONG result = Write(root, value);
    if (result != ERROR_SUCCESS) {
      Remove(root);  // no half registration
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// HKCU\Software\Classes, opened for writing (null when it cannot be).
HKEY UserClasses() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

}  // namespace

}  // namespace zfpcom

STDAPI DllRegisterServer() {
  const std::wstring modulePath = zfpcom::ModulePath();
  if (modulePath.empty()) return HRESULT_FROM_WIN32(GetLastError());
  LONG result = zfpcom::Register(HKEY_CLASSES_ROOT, modulePath);
  if (result == ERROR_ACCESS_DENIED) {
    const HKEY user = zfpcom::UserClasses();
    if (!user) return HRESULT_FROM_WIN32(result);
    result = zfpcom::Register(user, modulePath);
    RegCloseKey(user);
  }
  return HRESULT_FROM_WIN32(result);
}

STDAPI DllUnregisterServer() {
  LONG result = zfpcom::Remove(HKEY_CLASSES_ROOT);
  if (const HKEY user = zfpcom::UserClasses()) {
    const LONG userResult = zfpcom::Remove(user);
    RegCloseKey(user);
    if (result == ERROR_SUCCESS) result = userResult;
  }
  return HRESULT_FROM_WIN32(result);
}
