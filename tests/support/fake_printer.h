// A scripted stand-in for the printer library's automation object: it records every
// member invoked with its arguments and answers from a script. The command strings
// of the device operations reach it through the real interpreter, so a recorded call
// rendered back as text ("SellFreeEx('Apa`BUC',1,2.5,1.0,0.0,0)") shows what was sent:
// texts in quotes, integers plain, reals in their shortest form with a point.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation.h"

namespace testing_support {

struct RecordedCall {
  std::string member;
  platform::InvokeKind kind = platform::InvokeKind::Method;
  std::vector<platform::Variant> arguments;
};

std::string RenderCall(const RecordedCall& call);

class FakePrinter : public platform::Dispatch {
 public:
  FakePrinter();

  // The answers of a member (any case), one per call in order; the last one repeats.
  // A member without answers returns nothing (read as 0 or an empty text).
  void Answer(const std::string& member, std::vector<platform::Variant> answers);
  void AnswerInt(const std::string& member, std::vector<long long> values);
  void AnswerText(const std::string& member, std::vector<std::string> texts);
  // An object (such as the one of GetStatus) answering these properties; it records
  // into the same call list.
  void AnswerObject(const std::string& member, const std::map<std::string, platform::Variant>& fields);
  // Such an object as a value, for answers that change from call to call.
  platform::Variant ObjectVariant(const std::map<std::string, platform::Variant>& fields);
  // The member raises an error on every call.
  void Fail(const std::string& member);

  // Every call so far, rendered; Clear forgets them.
  std::vector<std::string> Calls() const;
  // Only the calls of these members, rendered.
  std::vector<std::string> CallsOf(const std::vector<std::string>& members) const;
  int CountOf(const std::string& member) const;
  void Clear() { log_->clear(); }

  bool Invoke(const std::string& member, platform::InvokeKind kind, std::vector<platform::Variant>& arguments,
              platform::Variant& result, std::string& error) override;

 private:
  explicit FakePrinter(std::shared_ptr<std::vector<RecordedCall>> log);

  std::shared_ptr<std::vector<RecordedCall>> log_;
  std::map<std::string, std::vector<platform::Variant>> answers_;
  std::map<std::string, std::size_t> served_;
  std::map<std::string, bool> failing_;
};

}  // namespace testing_support
