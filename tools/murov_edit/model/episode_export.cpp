// export_episode: the editor's side of murov-level's episode gathering, checks and zip.
#include "murov_edit/model/episode_export.h"

#include <filesystem>

#include "common/tool_files.h"
#include "episode/episode_files.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_level/episode_tool.h"
#include "murov_level/level_data.h"

namespace fs = std::filesystem;

namespace {

// Turns a command line into an EpisodeExport and an EpisodeExport into a zip file.
// parse_export_episode and export_episode_line mirror each other through words_of and quoted, so
// values with blanks, quotes or backslashes survive the trip. export_episode gives gather_episode
// a manifest text and a callback that finds a file by its name inside the episode: first the
// edited level, then the source episode or the level's folder. The draft is checked as a whole,
// and the zip reaches the disk only when no problem was found. The session is read, never changed.
constexpr const char* USAGE =
    "usage: export_episode OUT.zip name \"NAME\" start LEVEL.dat [author \"A\"] [version \"V\"] "
    "[description \"D\"]";

// The words of a line, a quoted word kept whole without its quotes.
bool words_of(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // A quote opens a quoted word only at a word's start; inside a bare word it is an ordinary
    // character. An empty pair of quotes still gives a word, so a value can be empty.
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        // The backslash is dropped and the character after it taken as it is, so "a\"b" reads as
        // a"b and \n as a plain n.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i++];
      }
      if (i >= line.size()) return false;  // no closing quote
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// The level file name the session's level stands for: NAME.dat of its file.
std::string own_name(const EditSession& session) {
  // A level without a file yet stands for level.dat, the start the window's dialog offers.
  if (session.path().empty()) return "level.dat";
  // stem drops the last extension alone: maps/cave.v2.txt stands for cave.v2.dat.
  return fs::path(session.path()).stem().string() + ".dat";
}

bool read_whole(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  uint64_t size = 0;
  if (!read_file_bytes(path.string(), EPISODE_MAX_FILE_BYTES, bytes, size, error)) return false;
  if (size > EPISODE_MAX_FILE_BYTES) {
    error = path.string() + ": more than the 16 MB one file of an episode may hold";
    return false;
  }
  return true;
}

}  // namespace

bool parse_export_episode(const std::string& line, EpisodeExport& e, std::string& error) {
  std::vector<std::string> w;
  e = EpisodeExport{};
  // The verb, the zip path and then pairs of key and value make an even count: with name N start S
  // there are 6 words. An odd count means a key without its value.
  if (!words_of(line, w) || w.size() < 2 || w[0] != "export_episode" || w.size() % 2 != 0) {
    error = USAGE;
    return false;
  }
  e.out = w[1];
  for (size_t i = 2; i + 1 < w.size(); i += 2) {
    const std::string& key = w[i];
    const std::string& value = w[i + 1];
    if (key == "name") {
      e.name = value;
    } else if (key == "start") {
      e.start = value;
    } else if (key == "author") {
      e.author = value;
    } else if (key == "version") {
      e.version = value;
    } else if (key == "description") {
      e.description = value;
    } else {
      error = USAGE;
      return false;
    }
  }
  if (e.name.empty() || e.start.empty()) {
    error = USAGE;
    return false;
  }
  return true;
}

std::string export_episode_line(const EpisodeExport& e) {
  std::string line = "export_episode " + quoted(e.out) + " name " + quoted(e.name) + " start " +
                     quoted(e.start) + " author " + quoted(e.author) + " version " +
                     quoted(e.version);
  // author and version are written even when empty, because parse_export_episode would otherwise
  // put its defaults in; an absent description reads as empty anyway.
  if (!e.description.empty()) line += " description " + quoted(e.description);
  return line;
}

bool export_episode(const EditSession& session, const EpisodeExport& e, std::string& error) {
  // The manifest holds one name=value a line, so a line break inside a value would start another
  // line there.
  for (const std::string* field : {&e.name, &e.author, &e.version, &e.description}) {
    if (field->find('\n') != std::string::npos || field->find('\r') != std::string::npos) {
      error = "export_episode: the name, author, version and description are one line each";
      return false;
    }
  }
  const fs::path folder = session.folder().empty() ? fs::path(".") : fs::path(session.folder());
  const EpisodeSource* source = session.episode();
  const std::string self = source != nullptr ? source->level : own_name(session);
  const EpisodeFinder find = [&](const std::string& name, std::vector<uint8_t>& bytes,
                                 std::string& why) {
    std::error_code ec;
    // Comes before the other places, so the level goes out as it stands in the editor and not as
    // an older copy in the episode or the folder.
    if (name == self) {
      bytes = encode_level(session.level().level);
      return true;
    }
    if (source != nullptr) {  // a new version of an episode: the rest comes from it
      const auto it = source->files.find(name);
      // false with why untouched means the name was not found; a file that exists but cannot be
      // read also fills why. A level from an episode never falls back to the disk.
      if (it == source->files.end()) return false;
      bytes = it->second;
      return true;
    }
    if (is_level_file_name(name)) {
      // map2.dat is taken when it exists; otherwise map2.txt is opened and encoded on the spot, so
      // a neighbouring source need not be built first.
      if (fs::is_regular_file(folder / name, ec)) return read_whole(folder / name, bytes, why);
      const fs::path source = folder / (name.substr(0, name.size() - 4) + ".txt");
      if (!fs::is_regular_file(source, ec)) return false;
      EditLevel other;
      if (!open_level(source.string(), other, why)) return false;
      bytes = encode_level(other.level);
      return true;
    }
    if (name.rfind("sounds/", 0) == 0 || name.rfind("music/", 0) == 0) {
      // Beside the level, or in ../sounds and ../music as the shipped sources have them.
      for (const fs::path& path : {folder / name, folder / ".." / name}) {
        if (fs::is_regular_file(path, ec)) return read_whole(path, bytes, why);
      }
      return false;
    }
    // The session's own pack goes first; if its file is gone, the search falls through to
    // textures/texturepack.bin in the folder.
    if (name == "textures/texturepack.bin" && !session.texture_pack_path().empty() &&
        fs::is_regular_file(session.texture_pack_path(), ec)) {
      return read_whole(session.texture_pack_path(), bytes, why);
    }
    if (fs::is_regular_file(folder / name, ec)) return read_whole(folder / name, bytes, why);
    return false;
  };
  std::string manifest = episode_manifest_text(e.name, e.author, e.version, e.start, e.description);
  if (source != nullptr) {
    // What the fields do not hold stays as the episode had it.
    const EpisodeManifest& m = source->manifest;
    if (m.name_en[0] != 0) manifest += std::string("name_en=") + m.name_en + "\n";
    for (uint32_t i = 0; i < m.music_count; ++i) {
      manifest += std::string("music.") + m.music[i].level + "=" + m.music[i].file + "\n";
    }
  }
  EpisodeDraft draft;
  if (!gather_episode(manifest, find, draft, error)) {
    error = "export_episode: " + error;
    return false;
  }
  const std::vector<std::string> problems = check_episode_draft(draft);
  if (!problems.empty()) {
    error = "export_episode: the episode is not written; its problems:";
    for (const std::string& p : problems) error += "\n  " + p;
    return false;
  }
  std::string zip;
  // The zip is built in memory first, so a failure there leaves the file at e.out untouched.
  if (!write_episode_zip(draft, zip, error) || !write_file_bytes(e.out, zip, error)) {
    error = "export_episode: " + error;
    return false;
  }
  return true;
}
