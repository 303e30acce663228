// An HTTP server on 127.0.0.1 and a free port, serving the pages a test gives it, for
// the life of the object. It records the request targets it was asked for.
#pragma once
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

 private:
  std::map<std::string, Page> pages_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace host_test
