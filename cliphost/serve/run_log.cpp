// The progress text kept as a terminal shows it.
#include "cliphost/serve/run_log.h"

namespace host::web {

std::string RunLogBuffer::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return text_;
}

void RunLogBuffer::put(char character) {
  switch (state_) {
    case State::escape:  // ESC [ starts a control sequence; any other ESC x is dropped whole
      state_ = character == '[' ? State::control_sequence : State::text;
      return;
    case State::control_sequence:  // parameters until the final byte @ to ~
      if (character >= '@' && character <= '~') state_ = State::text;
      return;
    case State::text:
      break;
  }
  if (character == '\033') {
    state_ = State::escape;
  } else if (character == '\r') {
    std::size_t line_start = text_.rfind('\n');
    text_.resize(line_start == std::string::npos ? 0 : line_start + 1);
  } else {
    text_ += character;
  }
}

RunLogBuffer::int_type RunLogBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  std::lock_guard<std::mutex> lock(mutex_);
  put(traits_type::to_char_type(character));
  return character;
}

std::streamsize RunLogBuffer::xsputn(const char* bytes, std::streamsize count) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::streamsize i = 0; i < count; ++i) put(bytes[i]);
  return count;
}

}  // namespace host::web
