#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <string>

#include "platform/locale.h"
#include "platform/paths.h"

namespace {

// Puts LC_ALL back as it was (empty when it was not set) when the test ends.
class KeptLcAll {
 public:
  KeptLcAll() {
    const char* value = std::getenv("LC_ALL");
    saved_ = std::string("LC_ALL=") + (value ? value : "");
  }
  ~KeptLcAll() { putenv(saved_.data()); }

 private:
  static inline std::string saved_;  // putenv keeps the pointer
};

bool RomanianLocaleInstalled() {
  try {
    std::locale("ro_RO.UTF-8");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The separator is kept between calls, yet follows the locale the environment names.
TEST(PlatformLocale, DecimalSeparatorFollowsTheEnvironment) {
  if (platform::PathSeparator() != '/') GTEST_SKIP() << "Windows reads the user's regional settings";
  if (!RomanianLocaleInstalled()) GTEST_SKIP() << "the locale ro_RO.UTF-8 is not installed";
  KeptLcAll kept;
  static char plain[] = "LC_ALL=C";
  static char romanian[] = "LC_ALL=ro_RO.UTF-8";
  putenv(plain);
  EXPECT_EQ(platform::UserDecimalSeparator(), ".");
  putenv(romanian);
  EXPECT_EQ(platform::UserDecimalSeparator(), ",");
  putenv(plain);
  EXPECT_EQ(platform::UserDecimalSeparator(), ".");
}

}  // namespace
