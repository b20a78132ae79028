/*
 * Turns a printer error code into a message in Romanian or English. The codes are listed once in a
 * fixed table, and each row pairs a code with both texts. ErrorText is the only entry point: it
 * looks the code up in the table and returns the text for the chosen language. A code the table
 * does not hold gets a generic text with the number appended, so every code produces some message.
 */
#include "vprinter/errors.h"

namespace vprinter {

namespace {

struct ErrorTexts {
  int code;
  const char* romanian;
  const char* english;
};

constexpr ErrorTexts kTexts[] = {
    {kOk, "OK", "OK"},
    {kInvalidArgument, "Parametru invalid", "Invalid argument"},
    {kUnknownCommand, "Comanda necunoscuta", "Unknown command"},
    {kNoAnswer, "Aparatul fiscal nu raspunde", "The fiscal printer does not answer"},
    {kNoPaper, "Lipsa hartie", "No paper"},
    {kNoFiscalReceipt, "Nu exista bon fiscal deschis", "No open fiscal receipt"},
    {kReceiptAlreadyOpen, "Exista deja un bon deschis", "A receipt is already open"},
    {kNoNonFiscalReceipt, "Nu exista bon nefiscal deschis", "No open non-fiscal receipt"},
    {kPaymentStarted, "Plata a inceput", "Payment has begun"},
    {kNotFullyPaid, "Bonul nu este achitat integral", "The receipt is not fully paid"},
    {kVoidExceedsSales, "Stornarea depaseste vanzarile", "The void exceeds the sales"},
    {kNegativeAmount, "Suma negativa", "Negative amount"},
    {kWrongPassword, "Parola operator gresita", "Wrong operator password"},
    {kDayBlocked, "Au trecut 24 de ore, efectuati raportul Z", "24 hours passed, a Z report is due"},
    {kDailyReportNotZero, "Raportul zilnic nu este zero", "The daily report is not zero"},
    {kNotEnoughCash, "Numerar insuficient in sertar", "Not enough cash in the drawer"},
    {kNoRecords, "Nu exista inregistrari", "No records"},
    {kNoSales, "Bonul nu are vanzari", "The receipt has no sales"},
    {kPaymentExceedsDue, "Plata depaseste suma de plata", "The payment exceeds the amount due"},
    {kVatGroupDisabled, "Grupa TVA neprogramata", "VAT group not programmed"},
    {kAlreadyPaid, "Bonul este deja achitat", "The receipt is already paid"},
};

}  // namespace

// Searches the table row by row, so the first row with a matching code is used.
std::string ErrorText(int code, int language) {
  for (const ErrorTexts& texts : kTexts) {
    // Language 0 selects Romanian; any other value selects English.
    if (texts.code == code) return language == 0 ? texts.romanian : texts.english;
  }
  // A code not in the table still gets a message; for example, 999 in English gives "Unknown error
  // 999".
  return (language == 0 ? "Eroare necunoscuta " : "Unknown error ") + std::to_string(code);
}

}  // namespace vprinter
