// The HTTP interface of a running server on the virtual printer: receipts posted as
// JSON are printed once under their idempotency key, also when the same key comes
// a hundred times at once or after the server was killed while printing it; bad
// requests get a clear error and print nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "http/json.h"
#include "support/fresh_installation.h"
#include "support/native_installation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::BackgroundServer;
using testing_support::CrLfLines;
using testing_support::JournalDocuments;
using testing_support::NativeInstallation;
using testing_support::TestFolder;
using testing_support::WaitFor;
using zorvane::Json;

// Bearer token written into Zorvane.ini as HttpToken and sent by Post and Get unless a case passes
// another; the "wrong token" case does so to get 401.
constexpr const char* kToken = "s3cret-token";

// A port of its own for each test: tests of two test programs may run at once.
int FreePort() {
  // Counts calls in this process, so two fixtures built in the same millisecond still differ by
  // 97.
  static int next = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Gives a port from 20000 to 39999, e.g. a clock reading of 1400000 ms gives 200000 / 7 =
  // 200000, % 20000 = 0, port 20000, and the next call in that millisecond gives 20097; nothing
  // checks that the port is really free.
  return 20000 + static_cast<int>(
                     (std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 7 + next++ * 97) % 20000);
}

// Expected total 8.78: 2 × 2.50 = 5.00, plus 4.20 less 10 % (0.42) = 3.78; 3 goes to payment type
// 1 and the type 0 payment, given no amount, is not given one here.
const Json kReceipt = Json::parse(R"({
  "items": [
    {"name": "Paine alba", "quantity": 2, "price": 2.5, "vat": 1},
    {"name": "Apa minerala 2L", "quantity": 1, "price": 4.2, "vat": 2, "discount": {"percent": 10}}
  ],
  "text": ["Multumim!"],
  "payments": [{"type": 1, "amount": 3}, {"type": 0}]
})");

class HttpEndToEnd : public testing::Test {
 protected:
  // folder_ and installation_ are built first, in declaration order, so Zorvane.ini already exists
  // and only gets the HTTP lines appended; the server starts only in StartServer, so a test can
  // set printer faults before it.
  HttpEndToEnd() : installation_(folder_), port_(FreePort()) {
    folder_.Write("Zorvane.ini",
                  folder_.Read("Zorvane.ini") + CrLfLines({"HttpPort=" + std::to_string(port_),
                                                           std::string("HttpToken=") + kToken, "HttpWait=30000"}));
  }

  void StartServer() {
    // Replaces any earlier server, as the restart after Kill needs, then polls the untokened
    // /health for up to 30000 ms and shows log.log if it never answers 200.
    server_ = std::make_unique<BackgroundServer>(folder_);
    ASSERT_TRUE(WaitFor(
        [&] {
          const auto health = Client().Get("/health");
          return health && health->status == 200;
        },
        30000))
        << folder_.Read("log.log");
  }

  // A new client per call, so the hundred threads never share one; the 60 s read time-out is
  // longer than the HttpWait of 30000 set above.
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(60, 0);
    return client;
  }

  httplib::Result Post(const std::string& path, const std::string& body, const std::string& key,
                       const std::string& token = kToken) const {
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    // An empty key sends no Idempotency-Key header at all, which the "no key" case needs for its
    // 400 and the X report post uses.
    if (!key.empty()) headers.emplace("Idempotency-Key", key);
    return Client().Post(path.c_str(), headers, body, "application/json");
  }

  httplib::Result Get(const std::string& path) const {
    return Client().Get(path.c_str(), httplib::Headers{{"Authorization", std::string("Bearer ") + kToken}});
  }

  std::vector<std::string> Receipts() const { return JournalDocuments(installation_.Journal(), "fiscal"); }

  TestFolder folder_;
  NativeInstallation installation_;
  int port_;
  std::unique_ptr<BackgroundServer> server_;
};

// No answer gives a null Json; the body is parsed with exceptions off, so an answer that is not
// JSON fails the comparisons instead of throwing.
Json BodyOf(const httplib::Result& result) { return result ? Json::parse(result->body, nullptr, false) : Json(); }

TEST_F(HttpEndToEnd, PostedReceiptIsPrintedOnceWithItsItemsAndPaymentsAndAnsweredAgainUnderItsKey) {
  StartServer();
  const auto first = Post("/receipts", kReceipt.dump(), "order-1001");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body << folder_.Read("log.log");
  const Json outcome = BodyOf(first);
  EXPECT_EQ(outcome["key"], "order-1001");
  EXPECT_EQ(outcome["state"], "printed");
  EXPECT_EQ(outcome["receipt"]["number"], 1);
  EXPECT_EQ(outcome["receipt"]["zPeriod"], installation_.ZFolder());
  // 5.00 + 3.78, the discount taken off the second item only.
  EXPECT_EQ(outcome["receipt"]["total"], 8.78);

  const std::vector<std::string> receipts = Receipts();
  ASSERT_THAT(receipts, SizeIs(1));
  // No department in the request gives 0; VAT 1 shows as group A and 2 as B.
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Paine alba","unit":"BUC","vat":"A","department":0,"price":2.50,)"
                                     R"("quantity":2.000,"adjustment":0.00,"value":5.00})"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("name":"Apa minerala 2L","unit":"BUC","vat":"B","department":0,)"
                                     R"("price":4.20,"quantity":1.000,"adjustment":-0.42,"value":3.78})"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("amount":3.00},)"));
  EXPECT_THAT(receipts[0], HasSubstr(R"("total":8.78)"));
  EXPECT_THAT(installation_.Archived("done"), SizeIs(1));

  // The same key again, by POST or GET: the one receipt, never a second.
  const auto again = Post("/receipts", kReceipt.dump(), "order-1001");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  // The whole stored outcome, state and receipt number included, comes back unchanged for the
  // repeated key.
  EXPECT_EQ(BodyOf(again), outcome);
  const auto read = Get("/receipts/order-1001");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(BodyOf(read), outcome);
  EXPECT_THAT(Receipts(), SizeIs(1));
}

TEST_F(HttpEndToEnd, BadRequestsGetClearErrorsAndPrintNothing) {
  StartServer();
  // Uses "used-key" once so the 409 case below finds it taken by a different body.
  ASSERT_EQ(Post("/receipts", kReceipt.dump(), "used-key")->status, 200);
  Json otherBody = kReceipt;
  otherBody["items"][0]["quantity"] = 3;
  Json outOfRange = kReceipt;
  // Far beyond any price the server accepts, giving 422; its expected error is empty, which
  // HasSubstr matches in any text.
  outOfRange["items"][0]["price"] = 99999999999.0;

  struct Case {
    const char* name;
    std::string path, body, key, token;
    int status;
    const char* error;
  };
  const std::vector<Case> cases{
      {"bad JSON", "/receipts", R"({"items": [)", "k-bad-json", kToken, 400, "JSON"},
      {"wrong token", "/receipts", kReceipt.dump(), "k-token", "wrong", 401, "token"},
      {"no key", "/receipts", kReceipt.dump(), "", kToken, 400, "Idempotency-Key"},
      {"out-of-range price", "/receipts", outOfRange.dump(), "k-range", kToken, 422, ""},
      {"used key, other body", "/receipts", otherBody.dump(), "used-key", kToken, 409, "another request"},
      {"cash without amount", "/cash", R"({"direction": "in"})", "k-cash", kToken, 422, "amount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Post(c.path, c.body, c.key, c.token);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << result->body;
    const Json body = BodyOf(result);
    ASSERT_TRUE(body.contains("error")) << result->body;
    EXPECT_THAT(body["error"].get<std::string>(), HasSubstr(c.error));
  }
  // Still only the receipt printed for "used-key": no refused case reached the printer.
  EXPECT_THAT(Receipts(), SizeIs(1));
  EXPECT_THAT(installation_.Archived("bad"), IsEmpty());
  EXPECT_EQ(Get("/receipts/k-range")->status, 404);  // a refused request does not use its key
  EXPECT_THAT(folder_.Read("log.log"), HasSubstr("HTTP: cheia used-key a fost folosita pentru alta cerere"));
}

TEST_F(HttpEndToEnd, HundredConcurrentPostsWithTenKeysPrintTenReceipts) {
  StartServer();
  std::mutex mutex;
  std::map<std::string, std::vector<Json>> outcomes;
  std::vector<std::thread> posts;
  // i % 10 puts ten posts on each of the keys till-0 to till-9.
  for (int i = 0; i < 100; ++i) {
    posts.emplace_back([&, i] {
      const std::string key = "till-" + std::to_string(i % 10);
      Json receipt = kReceipt;
      // Posts sharing a key send the same body, so none of them should get 409, while each key's
      // receipt differs from the others.
      receipt["items"][0]["quantity"] = 1 + i % 10;  // each key its own receipt
      const auto result = Post("/receipts", receipt.dump(), key);
      // outcomes is shared by all threads, so each write holds the mutex.
      const std::lock_guard lock(mutex);
      // A request with no answer is recorded as a string holding its error, so the equality checks
      // below show it.
      outcomes[key].push_back(result ? BodyOf(result) : Json("no answer: " + httplib::to_string(result.error())));
    });
  }
  for (std::thread& post : posts) post.join();

  EXPECT_THAT(Receipts(), SizeIs(10));
  ASSERT_THAT(outcomes, SizeIs(10));
  std::vector<int> numbers;
  for (const auto& [key, answers] : outcomes) {
    SCOPED_TRACE(key);
    ASSERT_THAT(answers, SizeIs(10));
    for (const Json& answer : answers) EXPECT_EQ(answer, answers[0]);
    EXPECT_EQ(answers[0]["state"], "printed") << answers[0];
    numbers.push_back(answers[0]["receipt"]["number"].get<int>());
  }
  std::sort(numbers.begin(), numbers.end());
  // Ten different numbers from 1 to 10: each key got one receipt of its own, none shared and none
  // printed twice.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(HttpEndToEnd, ServerKilledWhilePrintingAPostedReceiptAnswersItsKeyWithTheOneReceiptAfterItsRestart) {
  // Slow enough that the receipt is still on the printer when the state says so.
  testing_support::PrinterTool(folder_.text(), {"fault", "delay", "150"});
  StartServer();
  // Its answer is ignored: the kill below may cut it off.
  std::thread post([&] { Post("/receipts", kReceipt.dump(), "order-killed"); });  // answered or cut off
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto state = Get("/receipts/order-killed");
        return state && BodyOf(state).value("state", "") == "printing";
      },
      30000));
  // Killed while the key is reported as printing; the thread is joined only after, once its
  // connection has ended.
  server_->Kill();
  post.join();
  // Cleared before the restart so the restarted server does not print with the slowed printer.
  testing_support::PrinterTool(folder_.text(), {"fault", "clear"});

  StartServer();
  // The same key after the restart must give the receipt of the killed run, not print another.
  const auto after = Post("/receipts", kReceipt.dump(), "order-killed");
  ASSERT_TRUE(after);
  ASSERT_EQ(after->status, 200) << after->body << folder_.Read("log.log");
  EXPECT_EQ(BodyOf(after)["state"], "printed");
  const std::vector<std::string> receipts = Receipts();
  // Exactly one fiscal receipt in the journal, though the key was posted twice across a kill.
  ASSERT_THAT(receipts, SizeIs(1)) << installation_.Journal();
  EXPECT_THAT(receipts[0], HasSubstr("Apa minerala 2L"));
  // Number 1 is the fresh printer's first receipt, the one begun before the kill.
  EXPECT_EQ(BodyOf(after)["receipt"]["number"], 1);
  EXPECT_EQ(BodyOf(Get("/receipts/order-killed")), BodyOf(after));
}

TEST_F(HttpEndToEnd, ReportsCashStatusAndHealth) {
  StartServer();
  const auto health = Client().Get("/health");  // no token needed
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(BodyOf(health)["status"], "ok");

  const auto cash = Post("/cash", R"({"direction": "in", "amount": 150.5})", "cash-1");
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->status, 200) << cash->body;
  // No body and no key: the X report needs neither to answer 200.
  const auto x = Post("/reports/x", "", "");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->status, 200) << x->body;
  EXPECT_EQ(BodyOf(x)["state"], "printed");

  const auto status = Get("/status");
  ASSERT_TRUE(status);
  ASSERT_EQ(status->status, 200) << status->body;
  const Json printer = BodyOf(status);
  // State after a cash-in and an X report: no receipt left open and Z number 1, with five VAT
  // rates listed.
  EXPECT_EQ(printer["printerAnswers"], true);
  EXPECT_EQ(printer["receiptOpen"], false);
  EXPECT_EQ(printer["paper"], "ok");
  EXPECT_EQ(printer["zNumber"], 1);
  EXPECT_THAT(printer["vatRates"], SizeIs(5));
  const std::string journal = installation_.Journal();
  EXPECT_THAT(JournalDocuments(journal, "cash-in"), SizeIs(1)) << journal;
  EXPECT_THAT(JournalDocuments(journal, "x-report"), SizeIs(1)) << journal;
}

}  // namespace
