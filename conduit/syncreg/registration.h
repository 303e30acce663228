// Registering and removing a conduit through the Conduit Manager, with a running HotSync
// manager closed for the time of the change and started again afterwards.
#pragma once
#include <cstdint>
#include <string_view>

namespace syncreg {

struct ConduitSettings {
  std::string_view support_directory;
  std::string_view creator;  // handed to the Conduit Manager unchanged
  std::string_view conduit_directory;
  std::string_view conduit_file_name;
  std::string_view data_directory;
  std::string_view data_file_name;
  std::string_view remote_database;
  std::string_view conduit_name;
  int32_t priority = 0;
  std::string_view information;
};

// 0, one of the library's codes, or the Conduit Manager's result.
int32_t install_conduit(const ConduitSettings& settings);
// 0, one of the library's codes, or the Conduit Manager's negative result.
int32_t uninstall_conduit(std::string_view support_directory, std::string_view creator);

}  // namespace syncreg
