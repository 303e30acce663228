// The page server over cpp-httplib, listening in a thread of its own.
#include "tests/host/page_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace host_test {

PageServer::PageServer(std::map<std::string, Page> pages)
    : pages_(std::move(pages)), server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string& target = request.target;  // path and query as sent
    auto page = pages_.find(target);
    if (page == pages_.end()) page = pages_.find(request.path);  // any query
    std::unique_lock<std::mutex> lock(mutex_);
    requests_.push_back(target);
    most_at_once_ = std::max(most_at_once_, ++at_once_);
    if (page != pages_.end() && (page->second.silent || page->second.delay_milliseconds > 0)) {
      auto until = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(page->second.silent ? 3600000
                                                                 : page->second.delay_milliseconds);
      stopping_.wait_until(lock, until, [this] { return stopped_; });
    }
    --at_once_;
    lock.unlock();
    if (page == pages_.end()) {
      response.status = 404;
      response.set_content("not here", "text/plain");
      return;
    }
    response.status = page->second.status;
    if (!page->second.location.empty()) response.set_header("Location", page->second.location);
    response.set_content(page->second.body, page->second.content_type.c_str());
  });
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // bind_to_any_port already listens: connections wait until the thread accepts them. But
  // stop() only ends a server that is running, so a test that makes no request would wait
  // for ever in the destructor if the thread had not begun yet.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PageServer::~PageServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string PageServer::address(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

int PageServer::most_at_once() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return most_at_once_;
}

void PageServer::forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
  most_at_once_ = 0;
}

int closed_port() {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(probe);
  return port;
}

std::vector<std::string> PageServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

}  // namespace host_test
