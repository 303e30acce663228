// The self-pipe behind StopSignals.
#include "cliphost/options/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace cliphost {
namespace {

// Turns a stop signal into an ordinary call of on_stop_ on a watcher thread. The constructor opens
// the pipe, installs the handlers and starts the thread; the destructor puts the old handlers back
// and joins the thread before closing the pipe. The write end and the saved handlers are shared by
// the whole process, so only one StopSignals may exist at a time.
volatile sig_atomic_t signal_pipe = -1;  // the write end, for the handler
constexpr char stop_byte = 's';
constexpr char quit_byte = 'q';
const int stop_signals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

extern "C" void on_stop_signal(int number) {
  // The interrupted code may be about to read errno, which the calls below can change.
  int saved = errno;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(number, &fallback, nullptr);
  if (signal_pipe >= 0) {
    ssize_t written = ::write(signal_pipe, &stop_byte, 1);
    (void)written;
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> on_stop) : on_stop_(std::move(on_stop)) {
  if (::pipe(pipe_) != 0) return;
  signal_pipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) ::sigaction(stop_signals[i], &action, &previous[i]);
  watcher_ = std::thread([this] {
    char byte = 0;
    for (;;) {
      ssize_t got = ::read(pipe_[0], &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || byte == quit_byte) return;
      on_stop_();
    }
  });
}

StopSignals::~StopSignals() {
  if (pipe_[0] < 0) return;
  for (int i = 0; i < 2; ++i) ::sigaction(stop_signals[i], &previous[i], nullptr);
  signal_pipe = -1;
  // Bytes are read in order, so a stop queued earlier is still handled before the thread quits.
  ssize_t written = ::write(pipe_[1], &quit_byte, 1);
  (void)written;
  if (watcher_.joinable()) watcher_.join();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

}  // namespace cliphost
