// An HTTP server on 127.0.0.1 and a free port, serving the pages a test gives it, for
// the life of the object. It records the request targets it was asked for.
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace host_test {

struct Page {
  std::string body;
  int status = 200;
  std::string location;  // for a redirect
  std::string content_type = "text/html";
  int delay_milliseconds = 0;  // the answer comes after this
  bool silent = false;         // no answer at all, until the server stops
};

class PageServer {
 public:
  // `pages` by request target, path and query ("/q/cq?s=A&d=v1"), or by path alone for
  // any query; anything else is 404.
  explicit PageServer(std::map<std::string, Page> pages);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  int port() const { return port_; }
  std::string address(const std::string& target) const;  // "http://127.0.0.1:PORT" + target
  std::vector<std::string> requests() const;
  // The most requests that were being answered at one time.
  int most_at_once() const;
  void forget();  // the requests and the most at once so far

 private:
  std::map<std::string, Page> pages_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  int at_once_ = 0, most_at_once_ = 0;
  std::condition_variable stopping_;
  bool stopped_ = false;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int closed_port();

}  // namespace host_test
