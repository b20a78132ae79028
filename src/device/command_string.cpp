/*
 * Parses one command string into a ParsedCommand. Tokenise splits the text into words, quoted
 * texts and single separator characters. Parser reads a backslash-separated member path followed
 * by nothing, "= value" or a parenthesised argument list. ValueOf makes each argument a Variant:
 * an integer, real, text or keyword value. An "as" modifier converts it through ChangeVariantType.
 * QuotedText goes the other way for text, escaping the two characters the tokeniser and Unescaped
 * treat specially.
 */
#include "device/command_string.h"

#include <cstdint>
#include <limits>

#include "device/variant_conversion.h"
#include "platform/utf8.h"

namespace zorvane {

using platform::Variant;
using Type = Variant::Type;

namespace {

// A token is a word, a quoted text (quotes kept) or one separator character.
struct Token {
  // The token as written. A quoted token keeps its surrounding quotes, which ValueOf strips.
  std::string text;
  char separator = 0;
  bool quoted = false;
};

bool IsSeparator(char c) { return c == '(' || c == ')' || c == ',' || c == '\\' || c == '='; }

bool Tokenise(std::string_view command, std::vector<Token>& tokens, std::string& error) {
  std::string word;
  auto flush = [&] {
    // The word is cleared after the move, because a moved-from string's contents are unspecified.
    if (!word.empty()) tokens.push_back(Token{std::move(word)});
    word.clear();
  };
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\'') {
      // A quoted text runs to the next quote, with no escape for a quote inside; QuotedText writes
      // one as $0027. Example: 'A B' stays one token, space included.
      const std::size_t close = command.find('\'', i + 1);
      if (close == std::string_view::npos) {
        error = "unbalanced quote";
        return false;
      }
      flush();
      tokens.push_back(Token{std::string(command.substr(i, close - i + 1)), 0, true});
      i = close;
    } else if (c == ' ') {
      // Outside quotes a space only ends a word, so "Sell ( 1 )" and "Sell(1)" give the same
      // tokens.
      flush();
    } else if (IsSeparator(c)) {
      flush();
      tokens.push_back(Token{std::string(1, c), c});
    } else {
      word += c;
    }
  }
  flush();
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "$hhhh" stands for the UTF-16 code unit hhhh; a "$" without four hex digits is itself.
std::string Unescaped(std::string_view text) {
  auto escapeAt = [&](std::size_t i) -> int {
    // An escape needs "$" and four more characters inside the text. "$41" at the end is copied as
    // written.
    if (i + 5 > text.size() || text[i] != '$') return -1;
    int code = 0;
    for (std::size_t k = 1; k <= 4; ++k) {
      const int digit = HexDigit(text[i + k]);
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = escapeAt(i);
    if (code < 0) {
      out += text[i];
      continue;
    }
    i += 4;
    // A high surrogate followed by an escaped low one makes one code point. $D83D$DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF) {
      const int low = escapeAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        platform::AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
        i += 5;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD, since UTF-8 cannot hold it.
    platform::AppendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : static_cast<std::uint32_t>(code));
  }
  return out;
}

bool IsIntegerLiteral(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // A lone sign is not an integer. "-12" is one; "1.0" and "1e3" are not.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsRealLiteral(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // Needs a point and at least two characters after any sign. ".5", "5." and "1.25" pass. "."
  // alone fails, and so does a second point, as in "1.2.3".
  if (point == std::string_view::npos || text.size() < 2) return false;
  std::string digits(text);
  digits.erase(point, 1);
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

// The smallest signed type that holds an integer literal; 0 goes as a 32-bit integer.
Type IntegerLiteralType(std::int64_t value) {
  // Example: 100 becomes Int8, 1000 Int16, 100000 Int32 and 5000000000 Int64. 0 goes as Int32
  // rather than Int8.
  if (value == 0) return Type::Int32;
  if (value >= -128 && value <= 127) return Type::Int8;
  if (value >= -32768 && value <= 32767) return Type::Int16;
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    return Type::Int32;
  }
  return Type::Int64;
}

bool ValueOf(const Token& token, Variant& value, std::string& error) {
  if (token.quoted) {
    // Quotes are stripped before unescaping, so 'It$0027s' gives It's.
    value = Variant::Str(Unescaped(std::string_view(token.text).substr(1, token.text.size() - 2)));
    return true;
  }
  const std::string& text = token.text;
  if (IsIntegerLiteral(text)) {
    std::int64_t integer = 0;
    if (!ParseInvariantInteger(text, integer)) {
      error = "integer out of range: " + text;
      return false;
    }
    value = Variant::Int(integer, IntegerLiteralType(integer));
    return true;
  }
  if (IsRealLiteral(text)) {
    double real = 0;
    if (!ParseInvariantReal(text, real)) {
      error = "bad number: " + text;
      return false;
    }
    value = Variant::Real(real);
    return true;
  }
  const std::string keyword = Lower(text);
  if (keyword == "#true" || keyword == "#false") {
    value = Variant::Int(keyword == "#true" ? 1 : 0, Type::Bool);
  } else if (keyword == "#empty" || keyword == "#optional" || keyword == "#opt") {
    value = Variant();
  } else if (keyword == "#nullstring") {
    value = Variant::Str("");
  } else if (keyword == "#void") {
    value = Variant::Int(0, Type::Int32);
  } else {
    error = "not a value: " + text;
    return false;
  }
  return true;
}

bool TypeNamed(const std::string& name, Type& type, bool& keep) {
  struct Entry {
    const char* name;
    Type type;
  };
  static const Entry kTypes[] = {
      {"boolean", Type::Bool},  {"string", Type::Text},      {"bstr", Type::Text},        {"byte", Type::Int8},
      {"ubyte", Type::UInt8},   {"word", Type::Int16},       {"uword", Type::UInt16},     {"long", Type::Int32},
      {"dword", Type::Int32},   {"ulong", Type::UInt32},     {"udword", Type::UInt32},    {"quad", Type::Int64},
      {"qword", Type::Int64},   {"uquad", Type::UInt64},     {"uqword", Type::UInt64},    {"integer", Type::Int32},
      {"int", Type::Int32},     {"uinteger", Type::UInt32},  {"uint", Type::UInt32},      {"date", Type::Date},
      {"object", Type::Object}, {"idispatch", Type::Object}, {"iunknown", Type::Unknown}, {"float", Type::Float},
      {"single", Type::Float},  {"double", Type::Double},
  };
  const std::string lower = Lower(name);
  // "as variant" leaves the value as ValueOf made it. keep tells the caller to skip the
  // conversion.
  keep = lower == "variant";  // passed as written
  if (keep) return true;
  // The name is compared lower-cased. An unknown name returns false and leaves type untouched.
  for (const Entry& entry : kTypes) {
    if (lower == entry.name) {
      type = entry.type;
      return true;
    }
  }
  return false;
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, std::string& error) : tokens_(std::move(tokens)), error_(error) {}

  bool Parse(ParsedCommand& parsed) {
    // The last word read becomes the member and the ones before it the object path. "A\B\C(1)"
    // gives path A, B and member C.
    do {
      if (!AtWord()) return Fail("member name expected");
      parsed.path.push_back(tokens_[pos_++].text);
    } while (Take('\\'));
    parsed.member = std::move(parsed.path.back());
    parsed.path.pop_back();
    if (AtEnd()) return true;
    if (Take('=')) {
      parsed.assignment = true;
      parsed.arguments.emplace_back();
      if (!Argument(parsed.arguments.back())) return false;
      // An assignment takes exactly one value, so "x = 1, 2" fails here.
      return AtEnd() || Fail("unexpected text after the value");
    }
    if (!Take('(')) return Fail("\"(\" or \"=\" expected after " + parsed.member);
    // "Go()" gives no arguments. A leading comma, as in "Go(,1)", fails in Argument as "value
    // expected".
    if (!Take(')')) {
      do {
        // The count is checked before each argument is added. kMaxCallArguments arguments pass,
        // and one more fails.
        if (parsed.arguments.size() == kMaxCallArguments) {
          return Fail("more than " + std::to_string(kMaxCallArguments) + " arguments");
        }
        parsed.arguments.emplace_back();
        if (!Argument(parsed.arguments.back())) return false;
      } while (Take(','));
      if (!Take(')')) return Fail("\")\" expected");
    }
    return AtEnd() || Fail("unexpected text after \")\"");
  }

 private:
  bool AtEnd() const { return pos_ == tokens_.size(); }
  bool AtWord() const { return !AtEnd() && tokens_[pos_].separator == 0 && !tokens_[pos_].quoted; }
  bool Take(char separator) {
    if (AtEnd() || tokens_[pos_].separator != separator) return false;
    ++pos_;
    return true;
  }
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // A value followed by any of "byref" and "as <type>".
  bool Argument(Variant& value) {
    // A quoted text also has separator 0, so it is accepted here as a value.
    if (AtEnd() || tokens_[pos_].separator != 0) return Fail("value expected");
    if (!ValueOf(tokens_[pos_++], value, error_)) return false;
    // Modifiers may repeat in any order, as in "1 byref as long". Each "as" converts the value in
    // place, so a later "as" starts from the converted one.
    while (AtWord()) {
      const std::string modifier = Lower(tokens_[pos_].text);
      if (modifier == "byref") {
        value.byRef = true;
        ++pos_;
      } else if (modifier == "as") {
        ++pos_;
        if (!AtWord()) return Fail("type expected after \"as\"");
        const std::string& name = tokens_[pos_++].text;
        Type type = Type::Empty;
        bool keep = false;
        if (!TypeNamed(name, type, keep)) return Fail("unknown type: " + name);
        if (!keep && !ChangeVariantType(value, type, value)) return Fail("value does not fit the type " + name);
      } else {
        return Fail("unexpected word: " + tokens_[pos_].text);
      }
    }
    return true;
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::string& error_;
};

}  // namespace

bool ParseCommandString(std::string_view command, ParsedCommand& parsed, std::string& error) {
  // Reset first, so a failed parse never leaves parts of an earlier command in parsed.
  parsed = ParsedCommand();
  std::vector<Token> tokens;
  if (!Tokenise(command, tokens, error)) return false;
  // A blank or all-space command gives no tokens and is refused here.
  if (tokens.empty()) {
    error = "empty command";
    return false;
  }
  return Parser(std::move(tokens), error).Parse(parsed);
}

std::string QuotedText(std::string_view text) {
  std::string quoted(1, '\'');
  for (char c : text) {
    // Only "$" and "'" are escaped. Escaping "$" stops Unescaped from reading following hex digits
    // as an escape. Example: it's $5 becomes 'it$0027s $00245'.
    if (c == '$')
      quoted += "$0024";
    else if (c == '\'')
      quoted += "$0027";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace zorvane
