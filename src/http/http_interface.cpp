/*
 * Serves a local HTTP API for the printer with cpp-httplib, on its own listener thread and a pool
 * of request threads. Each request passes a pre-routing check of host, origin, preflight, token
 * and content type. Receipts, cash and X/Z reports are turned into native lines and handed to a
 * JobStore under an idempotency key; the answer gives the key's state after waiting for it. Status
 * is read by posting a task to the server's main loop. The store is linked to the server through
 * server.nativeOutcome for the interface's lifetime.
 */
#include "http/http_interface.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

#include "http/json.h"
#include "http/printer_status.h"
#include "http/receipt_json.h"
#include "receipts/print_journal.h"
#include "server/folder_scan.h"
#include "server/text.h"

namespace zorvane {

namespace {

// These constants set the key length, the request body size, how long /status waits for the main
// loop, the age passed to JobStore::Recover and the pool size.
constexpr std::size_t kLongestKey = 200;
constexpr std::size_t kLargestBody = 256 * 1024;
constexpr int kStatusWaitMs = 5000;
constexpr int kKeepDays = 30;
constexpr int kRequestThreads = 16;

void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void Fail(httplib::Response& res, int status, const std::string& error, const std::string& field = {}) {
  Json body{{"error", error}};
  if (!field.empty()) body["field"] = field;
  Reply(res, status, body);
}

// Printable ASCII, at most kLongestKey characters.
bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > kLongestKey) return false;
  for (const char c : key)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// Comparison in a time that does not tell how much of the token matched.
bool SameSecret(const std::string& given, const std::string& wanted) {
  // A length mismatch alone makes the texts differ, and the loop still runs over all of the given
  // text.
  unsigned char differs = given.size() == wanted.size() ? 0 : 1;
  for (std::size_t i = 0; i < given.size(); ++i)
    differs |= static_cast<unsigned char>(given[i] ^ wanted[i % (wanted.empty() ? 1 : wanted.size())]);
  // An empty configured token never matches.
  return differs == 0 && !wanted.empty();
}

bool Loopback(const std::string& address) {
  return address == "127.0.0.1" || address == "localhost" || address == "::1" || address == "[::1]";
}

// The host a request names, without its port.
std::string HostName(const std::string& host) {
  // "localhost:8080" gives "localhost", and "[::1]:8080" gives "[::1]".
  if (!host.empty() && host[0] == '[') return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

// A key for a request sent without one: never equal to another request's.
std::string GeneratedKey(const std::string& kind) {
  // The counter separates keys made in the same microsecond, also across request threads.
  static std::atomic<unsigned> sequence{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return "auto-" + kind + "-" + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
         "-" + std::to_string(++sequence);
}

// The key as a path segment of the receipt's address.
std::string EncodedKey(const std::string& key) { return httplib::detail::encode_query_param(key); }

}  // namespace

// The store lives in a folder named after the print journal with ".http" appended; it also gets
// SERVERDIR, the journal path and the log.
HttpInterface::HttpInterface(Server& server)
    : server_(server),
      settings_(server.settings),
      store_(PrintJournalPath(server) + ".http" + platform::PathSeparator(), server.settings.SERVERDIR,
             PrintJournalPath(server), server.log) {
  // Outcomes the server reports for native files go to the store; the destructor clears this hook
  // because it captures this.
  server_.nativeOutcome = [this](const NativeOutcome& outcome) { store_.NoteOutcome(outcome); };
}

HttpInterface::~HttpInterface() {
  // Requests waiting for the printer are answered with their state (202) at once.
  store_.Close();
  // Stopping the server lets listen_after_bind return, so the join below ends.
  if (http_) http_->stop();
  if (listener_.joinable()) listener_.join();
  server_.nativeOutcome = nullptr;
}

// Returns false without a ready store or a usable port, and then no thread is started.
bool HttpInterface::Start() {
  if (!store_.Ready()) return false;
  http_ = std::make_unique<httplib::Server>();
  http_->new_task_queue = [] { return new httplib::ThreadPool(kRequestThreads); };
  http_->set_payload_max_length(kLargestBody);
  // Five seconds each to read a request and to write an answer.
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // An answer goes out as headers and body in two writes: on a kept-alive connection
  // Nagle's wait for the first one's delayed acknowledgement would add about 40 ms.
  http_->set_tcp_nodelay(true);
  Route();
  const std::string where = settings_.HTTPBIND + ":" + std::to_string(settings_.HTTPPORT);
  if (!http_->bind_to_port(settings_.HTTPBIND, settings_.HTTPPORT)) {
    server_.log.WriteLog("HTTP: adresa " + where +
                         " nu poate fi folosita (ocupata sau gresita); interfata HTTP nu porneste");
    // Dropping the server on failure leaves the destructor nothing to stop.
    http_.reset();
    return false;
  }
  // Only with the port in hand: a second server on the same folder, which cannot have
  // it, leaves the keys of the first alone.
  store_.Recover(server_.clock.EpochSeconds(), kKeepDays);
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  server_.log.WriteLog("HTTP: interfata asculta pe " + where);
  return true;
}

void HttpInterface::Route() {
  httplib::Server& http = *http_;

  // Every request: the host (a page of another site reached through its own name must
  // not drive the printer), the browser origin, the preflight and the token.
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // The host check applies only when HTTPBIND is a loopback name; requests without a Host header
    // pass it.
    if (Loopback(settings_.HTTPBIND) && req.has_header("Host") && !Loopback(HostName(req.get_header_value("Host")))) {
      Fail(res, 403, "host not allowed");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_header("Origin")) {
      const std::string origin = req.get_header_value("Origin");
      // With no HTTPORIGIN configured, any request that carries an Origin header is refused.
      if (settings_.HTTPORIGIN.empty() || origin != settings_.HTTPORIGIN) {
        Fail(res, 403, "origin not allowed");
        return httplib::Server::HandlerResponse::Handled;
      }
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
      res.set_header("Access-Control-Expose-Headers", "Location");
    }
    // Preflights are answered before the token check, since they carry no Authorization header.
    if (req.method == "OPTIONS") {
      res.status = 204;
      res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, Idempotency-Key");
      res.set_header("Access-Control-Max-Age", "600");
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool open = req.method == "GET" && req.path == "/health";
    // An empty HTTPTOKEN turns the token check off.
    if (!open && !settings_.HTTPTOKEN.empty()) {
      const std::string authorization = req.get_header_value("Authorization");
      const std::string prefix = "Bearer ";
      if (authorization.compare(0, prefix.size(), prefix) != 0 ||
          !SameSecret(authorization.substr(prefix.size()), settings_.HTTPTOKEN)) {
        res.set_header("WWW-Authenticate", "Bearer");
        Fail(res, 401, "missing or wrong token");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    // A POST without a body, as the report endpoints take, skips the content-type check.
    // "application/json; charset=utf-8" passes because only the first 16 characters are compared.
    if (req.method == "POST" && !req.body.empty()) {
      const std::string type = req.get_header_value("Content-Type");
      if (type.compare(0, 16, "application/json") != 0) {
        Fail(res, 415, "the body must be application/json");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The outcome of a key as it stands, after waiting up to HTTPWAIT for it.
  const auto answer = [this](Job& job, bool wait, httplib::Response& res) {
    // Only an unfinished job waits; a finished one is answered at once.
    if (wait && !job.done) store_.WaitForOutcome(job.key, settings_.HTTPWAIT, job);
    const std::string state = store_.StateOf(job);
    Json body{{"key", job.key}, {"state", state}};
    if (state == "printed") {
      body["zPeriod"] = job.zPeriod;
      if (job.kind == "receipt") {
        Json receipt = Json::object();
        // Negative values are left out of the answer.
        if (job.number >= 0) receipt["number"] = job.number;
        if (job.counter >= 0) receipt["counter"] = job.counter;
        receipt["zPeriod"] = job.zPeriod;
        // The total is kept in cents: 1250 gives 12.5.
        if (job.totalCents >= 0) receipt["total"] = static_cast<double>(job.totalCents) / 100;
        body["receipt"] = receipt;
      }
      return Reply(res, 200, body);
    }
    if (state == "refused") {
      body["error"] = job.error;
      return Reply(res, 422, body);
    }
    // Any other state answers 202 with a Location to poll through GET /receipts/<key>.
    res.set_header("Location", "/receipts/" + EncodedKey(job.key));
    Reply(res, 202, body);
  };

  // A request becomes a native file under its key; a key seen before gives its outcome.
  const auto queue = [this, answer](Job& job, httplib::Response& res) {
    switch (store_.ClaimKey(job, server_.clock.EpochSeconds())) {
      case JobStore::Claim::Queued:
        server_.log.WriteLog("HTTP: cererea " + job.key + " (" + job.kind + ") pusa in coada");
        return answer(job, true, res);
      case JobStore::Claim::Known:
        // A key seen before answers with its stored outcome, waiting just as a new one does.
        return answer(job, true, res);
      case JobStore::Claim::OtherRequest:
        server_.log.WriteLog("HTTP: cheia " + job.key + " a fost folosita pentru alta cerere; refuzata");
        return Fail(res, 409, "this Idempotency-Key was used for another request");
      case JobStore::Claim::Failed:
        return Fail(res, 503, "the request cannot be queued now (see the server's log)");
    }
  };

  // The key a POST names (required for receipts), or false with the error sent.
  const auto keyOf = [](const httplib::Request& req, httplib::Response& res, bool required, const std::string& kind,
                        std::string& key) {
    if (!req.has_header("Idempotency-Key")) {
      if (required) {
        Fail(res, 400, "the Idempotency-Key header is required");
        return false;
      }
      // Without the header, and with no key required, a fresh key is made, so every such request
      // is new.
      key = GeneratedKey(kind);
      return true;
    }
    key = req.get_header_value("Idempotency-Key");
    if (ValidKey(key)) return true;
    Fail(res, 400, "the Idempotency-Key must be 1 to 200 printable ASCII characters");
    return false;
  };

  // A JSON body, or false with the error sent.
  const auto bodyOf = [this](const httplib::Request& req, httplib::Response& res, Json& body) {
    // Parsing runs without exceptions: bad JSON comes back discarded and is refused with 400, like
    // a non-object.
    body = Json::parse(req.body, nullptr, false);
    if (!body.is_discarded() && body.is_object()) return true;
    server_.log.WriteLog("HTTP: cerere refuzata: corpul nu este un obiect JSON");
    Fail(res, 400, "the body is not a JSON object");
    return false;
  };

  const auto refuse = [this](const std::string& what, const NativeRequest& request, httplib::Response& res) {
    server_.log.WriteLog("HTTP: " + what + " refuzat: " + (request.field.empty() ? "" : request.field + ": ") +
                         request.error);
    Fail(res, 422, request.error, request.field);
  };

  // A JSON request checked and turned into native lines by convert, then queued.
  const auto posted = [=, this](const std::string& kind, bool keyRequired, const std::string& what,
                                NativeRequest (*convert)(const Json&, const Settings&)) {
    return [=, this](const httplib::Request& req, httplib::Response& res) {
      Job job;
      Json body;
      if (!keyOf(req, res, keyRequired, kind, job.key) || !bodyOf(req, res, body)) return;
      const NativeRequest request = convert(body, settings_);
      // A conversion error names the request by its key in the log and answers 422.
      if (!request.error.empty()) return refuse(what + job.key, request, res);
      job.kind = kind;
      // The hash of the re-serialised body goes with the job to ClaimKey, whose OtherRequest
      // answer becomes the 409 for a key used for another request.
      job.requestHash = Fnv1a64Hex(body.dump());
      job.lines = request.lines;
      queue(job, res);
    };
  };
  http.Post("/receipts", posted("receipt", true, "bonul ", NativeReceiptFromJson));
  http.Post("/cash", posted("cash", false, "numerarul ", NativeCashFromJson));

  http.Get(R"(/receipts/(.+))", [=, this](const httplib::Request& req, httplib::Response& res) {
    Job job;
    // The key is the rest of the path after /receipts/, and this lookup answers without waiting.
    if (!store_.Find(req.matches[1].str(), job)) return Fail(res, 404, "no request has this key");
    answer(job, false, res);
  });

  const auto report = [=](const std::string& kind, const std::string& line) {
    return [=](const httplib::Request& req, httplib::Response& res) {
      Job job;
      if (!keyOf(req, res, false, kind, job.key)) return;
      job.kind = kind;
      // A report's hash is its kind, so a key first used for an X report counts as another request
      // when used for Z.
      job.requestHash = Fnv1a64Hex(kind);
      job.lines = {line};
      queue(job, res);
    };
  };
  http.Post("/reports/x", report("x", "X"));
  http.Post("/reports/z", report("z", "Z"));

  http.Get("/status", [this](const httplib::Request&, httplib::Response& res) {
    // The promise is shared, so the posted task can still set it after this handler has given up
    // waiting.
    auto status = std::make_shared<std::promise<Json>>();
    std::future<Json> read = status->get_future();
    server_.loopTasks.Post([status](Server& server) { status->set_value(PrinterStatus(server)); });
    server_.folderWatches.Wake();
    // The wait covers a main loop busy with printing; the task still runs later, and its value is
    // dropped.
    if (read.wait_for(std::chrono::milliseconds(kStatusWaitMs)) != std::future_status::ready)
      return Fail(res, 503, "the server is busy (a report or a receipt is printing); try again");
    Reply(res, 200, read.get());
  });

  http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
    Reply(res, 200, Json{{"status", "ok"}, {"version", ZORVANE_VERSION}});
  });

  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Only answers with no body of their own get the JSON error, so bodies that handlers already
    // set are kept.
    if (res.body.empty()) Fail(res, res.status, res.status == 404 ? "no such endpoint" : "request not served");
  });
}

std::unique_ptr<HttpInterface> OpenHttpInterface(Server& server) {
  const Settings& settings = server.settings;
  // HTTPPORT 0 turns the interface off without a log line.
  if (settings.HTTPPORT == 0) return nullptr;
  if (settings.HTTPPORT < 0 || settings.HTTPPORT > 65535) {
    server.log.WriteLog("HTTP: HTTPPORT=" + std::to_string(settings.HTTPPORT) +
                        " nu este un port; interfata HTTP nu porneste");
    return nullptr;
  }
  // Its receipts are native files: without SERVERDIR, or with masks that would not
  // take them, nothing posted would ever print.
  if (settings.SERVERDIR.empty() || !MatchesMaskList(JobStore::NativeFileName("0"), settings.SERVERFILE)) {
    // The mask check uses the file name the store gives to key "0".
    server.log.WriteLog("HTTP: SERVERDIR lipseste sau SERVERFILE nu ia fisiere *.txt; interfata HTTP nu porneste");
    return nullptr;
  }
  return std::make_unique<HttpInterface>(server);
}

}  // namespace zorvane
