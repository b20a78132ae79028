// The operations that print a fiscal or non-fiscal document, each named after the
// printer library member it calls, with the checks made before sending and the
// running receipt total they keep in server.device. Without a device object
// nothing is sent and the result is 0 (0.0 for reals).
#pragma once

#include <cstdint>
#include <string>

#include "server/server.h"

namespace zorvane {

// Amounts beyond what a printer takes (AmountFits) are never sent: the operation logs
// them and returns kAmountRefused (CalcIntermediateSum2Adjust: -1.0).

// Adjustment kind 0 = percent, other = amount. Results: errorCode, or 0 when skipped.
int SellFreeEx(Server& server, const std::string& name, int vat, double price, double quantity, double adjustment,
               int kind);
int SellDepartmentEx2(Server& server, const std::string& name, int vat, double price, double quantity,
                      double adjustment, int kind, int department);
int Storno(Server& server, const std::string& name, int vat, double price, double quantity);
int StornoDepartmentEx3(Server& server, const std::string& name, int department, double price, double quantity,
                        int vat);
// Subtotal adjustment, kind 0 = amount, other = percent: the real the printer returns,
// -1.0 when it would make the receipt negative or the value is refused.
double CalcIntermediateSum2Adjust(Server& server, int kind, double value, int n);
// The subtotal as the printer counts it.
double CalcIntermediateSum2Read(Server& server, int kind, double value, int n);
// Amount 0 pays the whole rest.
int PaymentEx(Server& server, double amount, int paymentType);
// Mode 0 annuls the open receipt, mode 1 closes a fully paid one.
int Terminatebon(Server& server, int mode);
int OpenReceiptDirect(Server& server, int op, int number);
int OpenNonFiscalDirect(Server& server, int op);
int CloseNonFiscalDirect(Server& server);
// Pays the rest in cash and closes the receipt.
int FinishReceipt(Server& server);
// Texts t1..t7 as the caller names them; they go to the printer in the order t1, t2, t4, t5, t6, t7, t3.
int OpenSpecialFiscDocument(Server& server, int op, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& t4, const std::string& t5, const std::string& t6, const std::string& t7,
                            int number);
int PrintText(Server& server, const std::string& text, int n);
// Types 200..206 are QR codes; 72 is a code 128 of the upper-cased data.
int PrintBarcode(Server& server, const std::string& data, int type, bool printText);
// 0 once sent (read errorCode for the printer's answer), kAmountRefused when not sent.
int OfficialSumsEx(Server& server, int op, int kind, double amount, const std::string& text);
// Line 1 or 2 of the customer display; other line numbers send nothing.
int DisplayLine(Server& server, const std::string& text, int line);
int DisplayClear(Server& server);
int LineFeed(Server& server, int count);
int OpenTillEx(Server& server, int n);

int PurchaseCount(Server& server);
// paystarted + 2 x paid + 4 x powerDown.
int ReceiptState(Server& server);
std::int64_t GetBonNumber(Server& server);
std::int64_t GetLineWidth(Server& server);
std::string GetOperatorUserPass(Server& server, int op);

// The article name as the printer gets it: trailing spaces removed, ' and ~ replaced,
// cut to the line width and given a unit ("BUC" when it has none).
std::string PrepareArticleName(const std::string& name, int lineWidth);

}  // namespace zorvane
