#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// The environment variables that choose LC_NUMERIC, in the order they count.
std::string NumericLocaleKey() {
  std::string key;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    key.append(value ? value : "").append(1, '\n');
  }
  return key;
}

std::string SeparatorOfEnvironment() {
  // A locale object of its own: the process locale stays "C" for every other reader.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return ".";
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  std::string separator = radix != nullptr && *radix != '\0' ? radix : ".";
  freelocale(numeric);
  return separator;
}

}  // namespace

// Loading the locale reads its files; the answer is kept for as long as the
// environment names the same locale.
std::string UserDecimalSeparator() {
  static std::mutex mutex;
  static std::string key;
  static std::string separator;
  const std::lock_guard<std::mutex> lock(mutex);
  std::string current = NumericLocaleKey();
  if (separator.empty() || current != key) {
    separator = SeparatorOfEnvironment();
    key = std::move(current);
  }
  return separator;
}

}  // namespace platform
