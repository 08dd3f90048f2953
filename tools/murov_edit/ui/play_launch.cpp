// Play from here: the level as it stands, with the 3D camera's cell and angle as its spawn,
// written into a folder the game starts in, beside the level's neighbours (the other
// levels, the sounds, the textures), and the game started there in its own window. The
// game reads assets/ under its working directory, so the platform layer starts it there
// (fork and exec on POSIX, CreateProcess on Windows). The neighbours are links where the
// host lets every user make them, else copies (Windows). The folder is named after the
// editor's process; one that an editor no longer running left behind (killed, say) is
// removed when the next editor starts.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/tool_files.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_level/level_tool.h"
#include "murov_texpack/texpack_tool.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PLAY_FOLDER_PREFIX = "murov-edit-play-";

std::vector<int32_t> games;  // started here and not yet reaped

fs::path play_folder() {
  std::error_code ec;
  return fs::temp_directory_path(ec) / (PLAY_FOLDER_PREFIX + std::to_string(platform_process_id()));
}

void place_neighbour(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_symlink(fs::absolute(from, ec), to, ec);
  if (ec) fs::copy(from, to, fs::copy_options::recursive, ec);
}

}  // namespace

void reap_games(bool at_exit) {
  games.erase(std::remove_if(games.begin(), games.end(),
                             [](int32_t game) {
                               int32_t code = 0;
                               if (!platform_process_wait(game, 0, &code)) return false;
                               platform_process_close(game);
                               return true;
                             }),
              games.end());
  // The games still running keep their folder; the last editor run's goes with it.
  std::error_code ec;
  if (at_exit && games.empty()) fs::remove_all(play_folder(), ec);
}

void remove_stale_play_folders() {
  std::error_code ec;
  const std::string prefix = PLAY_FOLDER_PREFIX;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(ec), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    char* end = nullptr;
    const unsigned long pid = std::strtoul(name.c_str() + prefix.size(), &end, 10);
    if (end == nullptr || *end != 0 || pid == platform_process_id()) continue;
    const int32_t editor = platform_process_open(static_cast<uint32_t>(pid));
    const bool runs = editor != PLATFORM_NO_HANDLE && !platform_process_ended(editor);
    if (editor != PLATFORM_NO_HANDLE) platform_process_close(editor);
    if (!runs) fs::remove_all(entry.path(), ec);
  }
}

bool play_from_here(Ui& ui) {
  LevelData level = ui.session.level().level;
  level.spawn_x = static_cast<uint16_t>(ui.view.x / 64);
  level.spawn_y = static_cast<uint16_t>(ui.view.y / 64);
  level.spawn_angle = static_cast<uint16_t>(ui.view.angle & 511);
  const std::vector<uint8_t> bytes = encode_level(level);
  const std::string verdict = loader_refusal(bytes);
  if (!verdict.empty()) {
    say(ui, "cannot play from here: the loader refuses the level: " + verdict, true);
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
    place_neighbour(entry.path(), assets / name);
  }
  std::string error;
  fs::create_directories(assets / "textures", ec);
  if (ui.session.textures_custom() &&
      !write_file_bytes((assets / "textures" / "texturepack.bin").string(),
                        encode_texture_pack(ui.session.texels()), error)) {
    say(ui, "cannot play from here: " + error, true);
    return false;
  }
  const fs::path file = assets / "murov-edit-play.dat";
  fs::remove(file, ec);
  if (!write_file_bytes(file.string(), std::string(bytes.begin(), bytes.end()), error)) {
    say(ui, "cannot play from here: " + error, true);
    return false;
  }
  const std::string server = fs::absolute(ui.session.server_path, ec).string();
  const std::string folder_text = dir.string();
  const char* args[] = {server.c_str(), "assets/murov-edit-play.dat", nullptr};
  const int32_t game = platform_process_start_in(server.c_str(), args, folder_text.c_str());
  if (game == PLATFORM_NO_HANDLE) {
    say(ui, "cannot start the game " + server, true);
    return false;
  }
  games.push_back(game);
  say(ui, "playing from cell (" + std::to_string(level.spawn_x) + ", " +
              std::to_string(level.spawn_y) + ") in the game's own window");
  return true;
}
