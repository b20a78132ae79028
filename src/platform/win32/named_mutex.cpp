#include "platform/named_mutex.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

struct NamedMutex::Impl {
  HANDLE handle = nullptr;
  bool created = false;
  bool alreadyExisted = false;
};

NamedMutex::NamedMutex(const std::string& name) : impl_(std::make_unique<Impl>()) {
  SetLastError(ERROR_SUCCESS);
  impl_->handle = CreateMutexW(nullptr, TRUE, win32::Wide(name).c_str());
  const DWORD error = GetLastError();
  // With another holder the call opens the existing mutex and does not take it; one
  // that another user created may not even open (access denied), yet it exists.
  impl_->alreadyExisted = impl_->handle ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
  impl_->created = impl_->handle != nullptr && !impl_->alreadyExisted;
}

NamedMutex::~NamedMutex() {
  if (impl_->created) ReleaseMutex(impl_->handle);
  if (impl_->handle) CloseHandle(impl_->handle);
}

bool NamedMutex::created() const { return impl_->created; }

bool NamedMutex::alreadyExisted() const { return impl_->alreadyExisted; }

}  // namespace platform
