#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

// A named mutex is an exclusive lock on "/tmp/.zorvane-mutex-<name>": the same
// place for every process of the machine. The kernel drops the lock when its holder
// ends, however it ends, like Windows abandons a mutex.
struct NamedMutex::Impl {
  int fd = -1;
  bool created = false;
  bool existed = false;
};

NamedMutex::NamedMutex(const std::string& name) : impl_(std::make_unique<Impl>()) {
  std::string file = "/tmp/.zorvane-mutex-";
  for (char c : name) file += (c == '/' ? '_' : c);
  impl_->fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (impl_->fd < 0) return;
  ::fchmod(impl_->fd, 0666);  // other users' programs must be able to test it too
  if (::flock(impl_->fd, LOCK_EX | LOCK_NB) == 0) {
    impl_->created = true;
  } else {
    impl_->existed = true;
    ::close(impl_->fd);
    impl_->fd = -1;
  }
}

NamedMutex::~NamedMutex() {
  if (impl_->fd >= 0) ::close(impl_->fd);
}

bool NamedMutex::created() const { return impl_->created; }
bool NamedMutex::alreadyExisted() const { return impl_->existed; }

}  // namespace platform
