// The default preview server of murov-preview and murov-edit.
#include "common/game_path.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace {

// The characters that end a directory in a program's own name: Windows takes both slashes.
#if defined(_WIN32)
constexpr const char* DIRECTORY_ENDS = "/\\";
#else
constexpr const char* DIRECTORY_ENDS = "/";
#endif

bool is_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string default_game_path(const std::string& self, const std::string& game_name) {
  const size_t slash = self.find_last_of(DIRECTORY_ENDS);
  const std::string beside =
      slash == std::string::npos ? std::string() : self.substr(0, slash + 1) + game_name;
  if (!beside.empty() && is_file(beside)) return beside;
  const std::string own_dir = platform_program_dir();
  if (!own_dir.empty()) {
    const std::filesystem::path installed =
        std::filesystem::path(own_dir).parent_path().parent_path() / "games" / game_name;
    if (is_file(installed.string())) return installed.string();
  }
  return beside.empty() ? game_name : beside;
}
