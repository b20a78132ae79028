/*
 * Implements the scripted printer. Invoke appends each call to a log that this printer shares with
 * every object it hands out, then answers from a queue kept per member under the lower-cased
 * member name. Members marked by Fail return false with an error text instead of answering. Answer
 * resets the member's served count, so scripting a member again starts from its first answer.
 * Calls, CallsOf and CountOf read the shared log, render each call as text through RenderCall and
 * match member names without regard to case.
 */
#include "support/fake_printer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace testing_support {

namespace {

std::string Lower(std::string text) {
  // The cast through unsigned char keeps tolower defined for bytes above 127. Every lookup key
  // passes through here, so a test may script and call a member in different cases.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string RenderVariant(const platform::Variant& value) {
  using Type = platform::Variant::Type;
  switch (value.type) {
    case Type::Text:
      return "'" + value.text + "'";
    case Type::Float:
    case Type::Double:
    case Type::Date: {
      char buffer[40];
      // Reals print with up to 15 significant digits, and a point is added when there is neither a
      // point nor an exponent: 2.5 stays "2.5", 1 becomes "1.0" and 1e20 stays "1e+20". Dates
      // print the same way.
      std::snprintf(buffer, sizeof buffer, "%.15g", value.real);
      std::string text = buffer;
      if (text.find_first_of(".e") == std::string::npos) text += ".0";
      return text;
    }
    case Type::Bool:
      return value.integer != 0 ? "#true" : "#false";
    case Type::Empty:
      return "#empty";
    case Type::Object:
    case Type::Unknown:
      return "#object";
    default:
      // Every other type, integers among them, prints its integer field in plain decimal.
      return std::to_string(value.integer);
  }
}

}  // namespace

std::string RenderCall(const RecordedCall& call) {
  // A property put renders as an assignment of its first argument only, such as "Flag = 1". With
  // no argument the right side is empty.
  if (call.kind == platform::InvokeKind::PropertyPut)
    return call.member + " = " + (call.arguments.empty() ? "" : RenderVariant(call.arguments.front()));
  // A method without arguments renders as its bare name, with no parentheses.
  if (call.arguments.empty()) return call.member;
  std::string text = call.member + "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (i > 0) text += ',';
    text += RenderVariant(call.arguments[i]);
  }
  return text + ")";
}

FakePrinter::FakePrinter() : log_(std::make_shared<std::vector<RecordedCall>>()) {}

FakePrinter::FakePrinter(std::shared_ptr<std::vector<RecordedCall>> log) : log_(std::move(log)) {}

void FakePrinter::Answer(const std::string& member, std::vector<platform::Variant> answers) {
  answers_[Lower(member)] = std::move(answers);
  served_[Lower(member)] = 0;
}

void FakePrinter::AnswerInt(const std::string& member, std::vector<long long> values) {
  std::vector<platform::Variant> answers;
  for (long long value : values) answers.push_back(platform::Variant::Int(value));
  Answer(member, std::move(answers));
}

void FakePrinter::AnswerText(const std::string& member, std::vector<std::string> texts) {
  std::vector<platform::Variant> answers;
  for (std::string& text : texts) answers.push_back(platform::Variant::Str(std::move(text)));
  Answer(member, std::move(answers));
}

void FakePrinter::AnswerObject(const std::string& member, const std::map<std::string, platform::Variant>& fields) {
  Answer(member, {ObjectVariant(fields)});
}

platform::Variant FakePrinter::ObjectVariant(const std::map<std::string, platform::Variant>& fields) {
  // The child is built through the private constructor so that it shares this printer's log,
  // because the public one makes a fresh log. Calls on the child therefore appear in Calls in the
  // order they happened.
  std::shared_ptr<FakePrinter> object(new FakePrinter(log_));
  for (const auto& [name, value] : fields) object->Answer(name, {value});
  return platform::Variant::Obj(object);
}

void FakePrinter::Fail(const std::string& member) { failing_[Lower(member)] = true; }

std::vector<std::string> FakePrinter::Calls() const {
  std::vector<std::string> calls;
  for (const RecordedCall& call : *log_) calls.push_back(RenderCall(call));
  return calls;
}

std::vector<std::string> FakePrinter::CallsOf(const std::vector<std::string>& members) const {
  std::vector<std::string> calls;
  for (const RecordedCall& call : *log_)
    for (const std::string& member : members)
      if (Lower(call.member) == Lower(member)) calls.push_back(RenderCall(call));
  return calls;
}

int FakePrinter::CountOf(const std::string& member) const {
  return static_cast<int>(std::count_if(log_->begin(), log_->end(),
                                        [&](const RecordedCall& call) { return Lower(call.member) == Lower(member); }));
}

bool FakePrinter::Invoke(const std::string& member, platform::InvokeKind kind,
                         std::vector<platform::Variant>& arguments, platform::Variant& result, std::string& error) {
  // The call is logged before the failure check, so failing calls are recorded too.
  log_->push_back(RecordedCall{member, kind, arguments});
  const std::string key = Lower(member);
  if (failing_.count(key) != 0) {
    error = "scripted failure of " + member;
    return false;
  }
  // The result is cleared first, so a member without answers returns an empty variant rather than
  // whatever the caller passed in.
  result = platform::Variant();
  const auto found = answers_.find(key);
  if (found == answers_.end() || found->second.empty()) return true;
  std::size_t& served = served_[key];
  // Serves the answer at the served count, clamped to the last one: with answers {1,2}, successive
  // calls get 1, 2, 2, 2 and so on.
  result = found->second[std::min(served, found->second.size() - 1)];
  ++served;
  return true;
}

}  // namespace testing_support
