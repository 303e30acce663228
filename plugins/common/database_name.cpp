// The database name rule and the build request lines.
#include "plugins/common/database_name.h"

#include "platform/clock.h"

namespace plugin {
namespace {

std::string cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::string database_name(std::string_view name, bool add_date, bool add_time) {
  std::string result(name);
  const platform::LocalClock& clock = platform::local_clock();
  if (add_date) result += " " + cut(clock.short_date ? clock.short_date() : "", clock_text_limit);
  if (add_time) result += " " + cut(clock.default_time ? clock.default_time() : "", clock_text_limit);
  return cut(std::move(result), database_name_limit);
}

std::string cut_database_name(std::string_view name) {
  return cut(std::string(name), database_name_limit);
}

const char* doc_tail(int output_format, bool second_pass) {
  if (output_format != 0) return plain_tail;
  return second_pass ? doc_markup_second_pass_tail : doc_markup_tail;
}

std::string build_request(std::string_view command, std::string_view file,
                          std::string_view name, std::string_view tail) {
  std::string line(command);
  line += ' ';
  line += file;
  line += " \"";
  line += name;
  line += tail;
  return line;
}

std::string makedoc_request(std::string_view file, std::string_view name, int output_format,
                            bool second_pass) {
  return build_request("MAKEDOC", file, name, doc_tail(output_format, second_pass));
}

std::string makefolio_request(std::string_view file, std::string_view name) {
  return build_request("MAKEFOLIO", file, name, plain_tail);
}

}  // namespace plugin
