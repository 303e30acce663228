// The page server over cpp-httplib, listening in a thread of its own.
#include "tests/host/page_server.h"

#include <httplib.h>

namespace host_test {

PageServer::PageServer(std::map<std::string, Page> pages)
    : pages_(std::move(pages)), server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string& target = request.target;  // path and query as sent
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(target);
    }
    auto page = pages_.find(target);
    if (page == pages_.end()) page = pages_.find(request.path);  // any query
    if (page == pages_.end()) {
      response.status = 404;
      response.set_content("not here", "text/plain");
      return;
    }
    response.status = page->second.status;
    if (!page->second.location.empty()) response.set_header("Location", page->second.location);
    response.set_content(page->second.body, page->second.content_type.c_str());
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // bind_to_any_port already listens: connections wait until the thread accepts them.
}

PageServer::~PageServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string PageServer::address(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<std::string> PageServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

}  // namespace host_test
