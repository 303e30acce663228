// The one way the platform and host libraries say that something failed: a Result holds
// the value, or the message that tells the user why there is none.
//
//   platform::Result<std::string> path = path_inside(work, name, false);
//   if (!path) return fail(state, "refused: " + path.message());
//   use(*path);
//
// A function with nothing to return gives a Status (Result<void>). The message is whole
// text for the user ("cannot write the task in tasks/News"), never a code.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace platform {

// What a failing function returns: `return platform::Failure{"no such file"};`.
struct Failure {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : message_(std::move(failure.message)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The value; only when ok().
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why it failed; empty when ok().
  const std::string& message() const { return message_; }

 private:
  std::optional<T> value_;
  std::string message_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : ok_(false), message_(std::move(failure.message)) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& message() const { return message_; }

 private:
  bool ok_ = true;
  std::string message_;
};

using Status = Result<void>;

}  // namespace platform
