// Whole-file reads and safe writes for the command-line tools, and the front of their
// command line.
#include "common/tool_files.h"

#include <filesystem>
#include <fstream>
#include <ostream>

// At most max_size + 1 bytes are loaded, enough for a caller to see by real_size that the file is
// too large. With max_size 10, a file of 25 bytes gives 11 bytes and real_size 25, and one of 10
// bytes gives all 10.
bool read_file_bytes(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
                     uint64_t& real_size, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open the file";
    return false;
  }
  real_size = std::filesystem::file_size(path, ec);
  if (ec) real_size = 0;
  const size_t want = real_size > max_size ? max_size + 1 : static_cast<size_t>(real_size);
  bytes.assign(want, 0);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(want));
  bytes.resize(static_cast<size_t>(file.gcount()));
  // A file that shrank after its size was taken comes out short here and counts as an error.
  if (bytes.size() != want) {
    error = path + ": cannot read the file";
    return false;
  }
  return true;
}

bool write_file_bytes(const std::string& path, const std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary lies in the target's own folder, so the rename need not cross from one file
  // system to another.
  const fs::path temporary = target.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush()) {
      error = path + ": cannot write the file";
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The block above has closed the stream by now, which matters on Windows, where an open file
  // generally cannot be renamed.
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is built before the removal, which writes its own result into ec.
    error = path + ": cannot write the file (" + ec.message() + ")";
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string tool_version_line(const char* tool) {
  return std::string(tool) + " " + MUROV_VERSION + "\n";
}

int tool_command_front(const char* tool, const char* usage, const std::vector<std::string>& args,
                       std::initializer_list<const char*> commands, std::ostream& out,
                       std::ostream& err) {
  // The empty list is tested first, so args[0] exists here and in the tests below.
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << usage;
    return args.empty() ? 1 : 0;
  }
  if (args[0] == "--version") {
    out << tool_version_line(tool);
    return 0;
  }
  for (const char* command : commands) {
    if (args[0] == command) return -1;
  }
  err << tool << ": unknown command " << args[0] << "\n" << usage;
  return 1;
}
