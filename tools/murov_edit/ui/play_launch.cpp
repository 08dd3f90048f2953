// Play from here: the level as it stands, with the 3D camera's cell and angle as its spawn,
// written into a folder the game starts in, beside links to the level's neighbours (the
// other levels, the sounds, the textures), and the game started there in its own window.
// The game reads assets/ under its working directory, so it is started there by
// fork and exec (this part is POSIX; a Windows build would start it with CreateProcess).
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/tool_files.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_level/level_tool.h"
#include "murov_texpack/texpack_tool.h"

namespace fs = std::filesystem;

namespace {

std::vector<pid_t> games;  // started here and not yet reaped

fs::path play_folder() {
  return fs::temp_directory_path() / ("murov-edit-play-" + std::to_string(::getpid()));
}

}  // namespace

void reap_games(bool at_exit) {
  for (size_t i = 0; i < games.size();) {
    if (::waitpid(games[i], nullptr, WNOHANG) == games[i]) {
      games.erase(games.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // The games still running keep their folder; the last editor run's goes with it.
  std::error_code ec;
  if (at_exit && games.empty()) fs::remove_all(play_folder(), ec);
}

bool play_from_here(Ui& ui) {
  LevelData level = ui.session.level().level;
  level.spawn_x = static_cast<uint16_t>(ui.view.x / 64);
  level.spawn_y = static_cast<uint16_t>(ui.view.y / 64);
  level.spawn_angle = static_cast<uint16_t>(ui.view.angle & 511);
  const std::vector<uint8_t> bytes = encode_level(level);
  const std::string verdict = loader_refusal(bytes);
  if (!verdict.empty()) {
    ui.status = "cannot play from here: the loader refuses the level: " + verdict;
    return false;
  }
  std::error_code ec;
  const fs::path dir = play_folder();
  fs::remove_all(dir, ec);
  const fs::path assets = dir / "assets";
  fs::create_directories(assets, ec);
  const std::string folder = ui.session.folder().empty() ? "." : ui.session.folder();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const fs::path name = entry.path().filename();
    if (name == "textures" && ui.session.textures_custom()) continue;
    fs::create_symlink(fs::absolute(entry.path(), ec), assets / name, ec);
  }
  std::string error;
  if (ui.session.textures_custom() &&
      !write_file_bytes((assets / "textures" / "texturepack.bin").string(),
                        encode_texture_pack(ui.session.texels()), error)) {
    ui.status = error;
    return false;
  }
  const fs::path file = assets / "murov-edit-play.dat";
  fs::remove(file, ec);
  if (!write_file_bytes(file.string(), std::string(bytes.begin(), bytes.end()), error)) {
    ui.status = error;
    return false;
  }
  const std::string server = fs::absolute(ui.session.server_path, ec).string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const char* args[] = {server.c_str(), "assets/murov-edit-play.dat", nullptr};
    ::execv(server.c_str(), const_cast<char* const*>(args));
    ::_exit(127);
  }
  if (pid < 0) {
    ui.status = "cannot start the game " + server;
    return false;
  }
  games.push_back(pid);
  ui.status = "playing from cell (" + std::to_string(level.spawn_x) + ", " +
              std::to_string(level.spawn_y) + ") in the game's own window";
  return true;
}
