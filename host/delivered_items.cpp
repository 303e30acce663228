// The delivered lists. Design: the exchange is two script commands, so the engine knows
// no plug-in. RECALL "name" file asks for the list kept under the name, which the engine
// writes into that working file at once (empty when none). REMEMBER "name" file hands
// over the identities the run delivered; the engine reads them at once but keeps them only
// after the script reached DONE with every build done, so a database that never reached
// the output folder leaves the list as it was and a run that failed forgets nothing.
// Storage: one text file per name in the state folder, identities one a line, oldest
// first, as the plug-in wrote them (control bytes made blanks, so a line stays a line),
// the newest 5,000 kept. A missing file is an empty list. A list is only ever written
// whole, through platform::replace_file (a temporary file beside it renamed over it), so
// a crash or a full disk leaves the old list or the new one, never a part. Two runs of one
// name at once are not locked against each other: the one that finishes last keeps its
// list, which costs at worst items delivered twice.
#include "host/delivered_items.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <unordered_set>

#include "host/work_paths.h"
#include "platform/files.h"
#include "protocol/exchange_files.h"

namespace host {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// FNV-1a, enough to keep two names apart whose spellings meet.
std::uint32_t name_hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string identity_line(std::string_view line) {
  std::string identity(line);
  for (char& c : identity)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return identity;
}

}  // namespace

std::string delivered_folder() {
  std::string state = environment("XDG_STATE_HOME");
  if (state.empty() || state.front() != '/') {
    std::string home = environment("HOME");
    state = (home.empty() ? std::string(".") : home) + "/.local/state";
  }
  return state + "/quorvane/delivered";
}

std::string delivered_list_path(const std::string& folder, std::string_view name) {
  std::string file = safe_file_name(name, "");
  if (file != name) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(name_hash(name)));
    file += hash;
  }
  return folder + "/" + file + ".txt";
}

platform::Result<std::string> recall_delivered(const std::string& folder, std::string_view name) {
  std::string lines;
  std::string path = delivered_list_path(folder, name);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return lines;
  if (!platform::read_binary_file(path, lines)) return platform::Failure{"cannot read " + path};
  return lines;
}

platform::Status remember_delivered(const std::string& folder, std::string_view name,
                                    std::string_view lines) {
  platform::Result<std::string> kept = recall_delivered(folder, name);
  if (!kept) return platform::Failure{kept.message()};
  std::vector<std::string> fresh;
  std::unordered_set<std::string> fresh_set;
  for (const std::string& line : protocol::split_lines(lines)) {
    std::string identity = identity_line(line);
    if (!identity.empty() && fresh_set.insert(identity).second) fresh.push_back(identity);
  }
  std::deque<std::string> list;
  for (const std::string& line : protocol::split_lines(*kept))
    if (!line.empty() && !fresh_set.count(line)) list.push_back(line);
  for (std::string& identity : fresh) list.push_back(std::move(identity));
  while (list.size() > delivered_limit) list.pop_front();
  std::string text;
  for (const std::string& line : list) text += line + "\n";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return platform::Failure{"cannot make the folder " + folder + ": " + error.message()};
  std::string path = delivered_list_path(folder, name);
  if (platform::Status replaced = platform::replace_file(path, text); !replaced)
    return platform::Failure{"cannot write " + path + ": " + replaced.message()};
  return {};
}

}  // namespace host
