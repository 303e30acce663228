// The exchange files between a plug-in and its host (params.in, data.out, status.out),
// and the text-mode writers every plug-in uses for them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"

namespace protocol {

inline constexpr const char* params_file_name = "params.in";
inline constexpr const char* data_file_name = "data.out";
inline constexpr const char* status_file_name = "status.out";

// The lines of an exchange file's text: each line end ("\n", "\r\n") and the CRs before
// it dropped; a last line without a line end counts, an empty text has no lines.
std::vector<std::string> split_lines(std::string_view text);

// Where a plug-in run finds its exchange and working files: the current directory when
// `directory` is empty (as the host starts plug-ins), or the named folder (tests, host).
struct Workspace {
  std::string directory;

  // `name` relative to the workspace ("status.out", "clip0000.tmp").
  std::string path(std::string_view name) const;
  std::string params_path() const { return path(params_file_name); }
  std::string data_path() const { return path(data_file_name); }
  std::string status_path() const { return path(status_file_name); }

  // write_text_file / append_text_file on a file of the workspace.
  bool write(std::string_view name, std::string_view text) const;
  bool append(std::string_view name, std::string_view text) const;
  // Shorthands for status.out.
  bool write_status(std::string_view text) const { return write(status_file_name, text); }
  bool append_status(std::string_view text) const { return append(status_file_name, text); }
};

}  // namespace protocol
