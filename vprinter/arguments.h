// Reading member arguments. They may arrive as integers of any width, reals, or
// texts holding a number with "." (a server in a decimal-comma locale quotes its
// decimals); texts are read invariantly, never through the locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation.h"

namespace vprinter {

// Thrown for a missing or unreadable argument; the call fails with "invalid argument".
struct ArgumentError {};

class Arguments {
 public:
  explicit Arguments(const std::vector<platform::Variant>& values) : values_(values) {}
  std::size_t size() const { return values_.size(); }
  bool Has(std::size_t i) const { return i < values_.size() && values_[i].type != platform::Variant::Type::Empty; }
  std::int64_t Int(std::size_t i) const;
  std::int64_t IntOr(std::size_t i, std::int64_t fallback) const { return Has(i) ? Int(i) : fallback; }
  // A decimal number as a whole count of 10^-decimals (Scaled(i, 2) gives cents).
  std::int64_t Scaled(std::size_t i, int decimals) const;
  // An amount in cents; beyond 9 999 999 999.99 either way it is no amount the printer
  // takes (ten digits before the point), like an unreadable one.
  std::int64_t Amount(std::size_t i) const;
  double Real(std::size_t i) const;
  std::string Text(std::size_t i) const;
  std::string TextOr(std::size_t i, const std::string& fallback) const { return Has(i) ? Text(i) : fallback; }

 private:
  const platform::Variant& At(std::size_t i) const;
  const std::vector<platform::Variant>& values_;
};

}  // namespace vprinter
