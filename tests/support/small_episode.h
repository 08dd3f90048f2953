// A small episode for tests: two levels joined by portals, a texture pack of four slots, and
// a scene (C starts it) that plays a looping sound; written as a folder, a zip file, or the
// same files in an assets folder for the bare game.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"
#include "support/zip_builder.h"

using EpisodeFileMap = std::map<std::string, std::string>;

inline void walled(LevelBuilder& b) {
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
}

inline EpisodeFileMap small_episode() {
  LevelBuilder a;
  walled(a);
  a.tile(4, 2, TILE_PORTAL).portal(4, 2, "b.dat", 10, 10, 0, 0);
  a.text("hum.wav");
  a.event(0, SCENE_PLAY_SOUND, 0, 0, 0, 1).event(0, SCENE_WAIT, 300).event(300, SCENE_END);
  LevelBuilder b;
  walled(b);
  b.tile(12, 10, TILE_PORTAL).portal(12, 10, "a.dat", 3, 2, 0, 1);
  b.tile(10, 12, 3).tile(11, 12, 2);
  // Four slots, the walls' among them, of a pattern of its own.
  std::string pack = std::string("MVTX\x01\x00\x04\x00", 8);
  for (uint32_t i = 0; i < 4 * 128 * 128; ++i) pack += le32((i * 2654435761u) >> 8);
  EpisodeFileMap files;
  files["episode.ini"] =
      "# a small episode\nname=Малый эпизод\nauthor=Tests\nversion=1.0\nstart=a.dat\n"
      "description=Two rooms.\n";
  files["a.dat"] = a.bytes();
  files["b.dat"] = b.bytes();
  files["textures/texturepack.bin"] = pack;
  files["sounds/hum.wav"] = wave_file(8, 1, 8000, sample_bytes(8000));
  return files;
}

// The files under dir, folders made as needed.
inline void write_files(const std::filesystem::path& dir, const EpisodeFileMap& files) {
  for (const auto& [name, bytes] : files) {
    std::filesystem::create_directories((dir / name).parent_path());
    write_file(dir / name, bytes);
  }
}

// The files as a zip file's bytes, deflated and with true headers.
inline std::string episode_zip(const EpisodeFileMap& files) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, bytes] : files) entries.push_back(deflated_entry(name, bytes));
  return zip_file(entries);
}

// The environment prefix that makes dir the user's data directory of a run of the game.
inline std::string user_data_env(const std::filesystem::path& dir) {
#if defined(_WIN32)
  return "APPDATA=" + shell_quote(dir.string());
#else
  return "XDG_DATA_HOME=" + shell_quote(dir.string());
#endif
}
