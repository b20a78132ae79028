// The local HTTP/JSON interface beside the folders, on when HTTPPORT is set. Its
// threads check requests, queue native files into SERVERDIR under their idempotency
// keys and read the outcomes; the printer is used only by the operator loop.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "http/job_store.h"
#include "server/server.h"
#include "server/settings.h"

namespace httplib {
class Server;
}

namespace zorvane {

class HttpInterface {
 public:
  // The key store is made and told every native file's outcome from here on, so the
  // print journal settled at start reaches it too. Nothing listens yet.
  explicit HttpInterface(Server& server);
  // Stops listening; requests still waiting get their answer first.
  ~HttpInterface();
  HttpInterface(const HttpInterface&) = delete;
  HttpInterface& operator=(const HttpInterface&) = delete;

  // Settles the keys an earlier run left and listens; false (logged) when it cannot.
  bool Start();

 private:
  void Route();

  Server& server_;
  const Settings settings_;  // as loaded at start: the request threads never read the server's
  JobStore store_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
};

// The interface when HTTPPORT asks for it and SERVERDIR can take its files; null
// otherwise (logged when it was asked for).
std::unique_ptr<HttpInterface> OpenHttpInterface(Server& server);

}  // namespace zorvane
