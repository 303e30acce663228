// The database name rule and the build request lines.
#include "plugins/common/database_name.h"

#include "platform/clock.h"
#include "protocol/command_script.h"

namespace plugin {
namespace {

// The size test matters because resize would pad a shorter text with zero bytes up to the limit.
std::string cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::string database_name(std::string_view name, bool add_date, bool add_time) {
  std::string result(name);
  const platform::LocalClock& clock = platform::local_clock();
  // A clock without a date function gives an empty text, but the blank before it is still added.
  if (add_date) result += " " + cut(clock.short_date ? clock.short_date() : "", clock_text_limit);
  if (add_time)
    result += " " + cut(clock.default_time ? clock.default_time() : "", clock_text_limit);
  // The cut comes last, over the whole text, so a long name pushes out the time first and then the
  // date.
  return cut(std::move(result), database_name_limit);
}

std::string cut_database_name(std::string_view name) {
  return cut(std::string(name), database_name_limit);
}

std::string makedoc_request(std::string_view file, std::string_view name, int output_format,
                            bool second_pass) {
  // The format is tested first, so `second_pass` changes nothing for a format other than markup.
  std::string_view option = output_format != doc_markup_format ? "" : second_pass ? "-t" : "/t";
  return protocol::CommandWriter().make_doc(file, name, option).done().text();
}

std::string makefolio_request(std::string_view file, std::string_view name) {
  return protocol::CommandWriter().make_folio(file, name).done().text();
}

}  // namespace plugin
