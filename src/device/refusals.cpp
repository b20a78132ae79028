#include "device/refusals.h"

#include <array>

#include "device/connection.h"

namespace zorvane {

namespace {

// The printer's codes for data it cannot take; everything else (no answer 3, no paper
// 4, no receipt open 5, a receipt already open 6, wrong password 12, the day blocked
// until a Z report 13...) is a state of the printer that may pass.
constexpr std::array kDataCodes = {1, 2, 8, 9, 10, 11, 17, 18, 19};

}  // namespace

bool IsDataRefusal(int code) {
  if (code < 0) return true;
  for (const int data : kDataCodes)
    if (code == data) return true;
  return false;
}

std::string RefusalText(Server& server, int code) {
  switch (code) {
    case kAdjustmentBelowZero:
      return "Suma/Procent Prea Mare";
    case kVoidNotApplicable:
      return "Storno mai mare decat suma de plata";
    case kNothingSold:
      return "Bonul nu contine nicio vanzare";
    case kAmountRefused:
      return "Suma in afara limitelor imprimantei";
    default:
      break;
  }
  const std::string text = ErrorText(server, code);
  return text.empty() ? "Eroare " + std::to_string(code) : text;
}

}  // namespace zorvane
