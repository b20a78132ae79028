// Named mutexes that other programs can see. On Windows a kernel mutex; on Linux
// a lock on a file in a well-known folder (see posix/named_mutex.cpp).
#pragma once

#include <memory>
#include <string>

namespace platform {

class NamedMutex {
 public:
  // Creates (or opens) the mutex, owned by the caller when it did not exist.
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  bool created() const;         // we hold it now
  bool alreadyExisted() const;  // another holder had it

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
