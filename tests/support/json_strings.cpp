/*
 * Checks a whole text as JSON with a recursive-descent reader and collects every string it meets,
 * keys included, in document order. JsonStrings first rejects invalid UTF-8, then Document parses
 * one value and requires that only whitespace follow it. Value dispatches on the first character,
 * arrays and objects share List with an element callback, and String decodes escapes, joining
 * surrogate pairs into one code point. Any failure returns false up the chain, and the caller gets
 * no list at all.
 */
#include "support/json_strings.h"

#include <cstdint>

#include "platform/utf8.h"

namespace testing_support {

namespace {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool Document() {
    if (!Value()) return false;
    Blanks();
    // Trailing whitespace is allowed, but anything else after the value fails: "1 2" is rejected.
    return at_ == text_.size();
  }
  std::vector<std::string>& Strings() { return strings_; }

 private:
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }
  bool Number() {
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // A leading zero takes no further integer digits, so "[01]" reads 0 and then fails on the "1"
    // when List looks for a comma or the bracket.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!Digits()) {
      return false;
    }
    // A point must be followed by at least one digit, so "1." fails.
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, !Digits())) return false;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!Digits()) return false;
    }
    return true;
  }
  bool Hex4(std::uint32_t& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      // Hex digits of either case are accepted; any other character makes the escape fail.
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }
  bool Escape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    const std::string_view simple = "\"\\/bfnrt";
    const std::string_view meant = "\"\\/\b\f\n\r\t";
    if (const std::size_t k = simple.find(c); k != std::string_view::npos) return out += meant[k], true;
    std::uint32_t cp = 0;
    if (c != 'u' || !Hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    platform::AppendUtf8(out, cp);
    return true;
  }
  bool String() {
    std::string out;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        strings_.push_back(std::move(out));
        return true;
      }
      // Raw control characters below 0x20 must be escaped inside strings, so they fail here. Bytes
      // above 0x7F pass through unchanged, because the whole text was checked as UTF-8 beforehand.
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out += static_cast<char>(c);
      }
    }
    return false;
  }
  template <typename Element>
  bool List(char close, Element element) {
    // A bracket that closes at once is the empty list. Otherwise comma-separated elements must end
    // with the bracket, so the trailing comma in "[1,]" fails when the next element is parsed.
    if (Take(close)) return true;
    do {
      if (!element()) return false;
    } while (Take(','));
    return Take(close);
  }
  bool Value() {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') return ++at_, String();
    if (c == '[') return ++at_, List(']', [this] { return Value(); });
    // Object keys are read with String too, so the collected strings hold keys and values
    // interleaved in order.
    if (c == '{') return ++at_, List('}', [this] { return Take('"') && String() && Take(':') && Value(); });
    if (c == 't') return Word("true");
    if (c == 'f') return Word("false");
    if (c == 'n') return Word("null");
    // Anything else must be a number. A misspelt word such as "nul" fails in Word, and a stray
    // character fails in Number.
    return Number();
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<std::string> strings_;
};

}  // namespace

std::optional<std::vector<std::string>> JsonStrings(std::string_view json) {
  // UTF-8 is checked on the whole text first, which lets String copy bytes through without
  // decoding them.
  if (!platform::IsValidUtf8(json)) return std::nullopt;
  JsonReader reader(json);
  if (!reader.Document()) return std::nullopt;
  return std::move(reader.Strings());
}

}  // namespace testing_support
