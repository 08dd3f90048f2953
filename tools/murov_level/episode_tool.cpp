// The episode checks, gathering and zip writing shared by murov-level and the editor.
#include "murov_level/episode_tool.h"

#include <zip.h>

#include <cstring>
#include <memory>
#include <set>

#include "assets/texture_pack.h"
#include "episode/episode_manifest.h"
#include "level/level_file.h"
#include "level/level_music_file.h"
#include "platform/platform.h"
#include "platform/vorbis_decoder.h"
#include "platform/wave_header.h"

namespace {

// Checks an episode, gathers its files, and writes or reads it as a draft, which maps file names
// to bytes. check_episode_draft tests names and sizes, then lays a table over the bytes for
// check_episode_files, which mounts it and walks the levels from the start through their portals.
// gather_episode follows the same links to collect files through a finder. Both walks read a
// level's links from the global level_staging, so staged_links must run right after the check of
// that level and before the next one.
constexpr const char* PACK_NAME = "textures/texturepack.bin";
constexpr const char* SOUND_FOLDER = "sounds/";
constexpr const char* MUSIC_FOLDER = "music/";

std::string checked(const LevelCheckResult& result) {
  char text[400];
  format_level_check(result, text, sizeof text);
  return text;
}

// The mounted files are opened under "assets\", so "sounds/a.wav" becomes "assets\sounds/a.wav".
// The name table itself is searched without that prefix.
std::string mounted_path(const std::string& name) { return "assets\\" + name; }

bool ends_with_dat(const std::string& name) {
  // Without this test the subtraction below would wrap round for names shorter than four
  // characters.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Setting bit 0x20 turns the capital letters A to Z into small ones and leaves the dot as it is,
  // so "MAP.DAT" counts as a level too.
  for (char& c : tail) c = static_cast<char>(c | 0x20);
  return tail == ".dat";
}

// What a level leads to: its portals and the sounds its scene plays, as staged by a check.
struct LevelLinks {
  std::vector<PortalRecord> portals;
  std::vector<std::pair<uint32_t, std::string>> sounds;  // event index, sound name
};

// Copies the portals and sound names out of the shared staging area, so that the caller can run
// further level checks while it goes through them.
LevelLinks staged_links() {
  LevelLinks links;
  const LevelStaging& s = level_staging;
  for (uint32_t i = 0; i < s.portal_count; ++i) links.portals.push_back(s.portals[i]);
  for (uint32_t i = 0; i < s.scene_event_count; ++i) {
    const SceneEvent& e = s.scene_events[i];
    // The cast turns a negative index into a very large one, which the comparison with the text
    // count then refuses: -2 becomes 4294967294.
    const uint32_t text = static_cast<uint32_t>(e.arg1);
    if (e.type == SCENE_PLAY_SOUND && e.arg1 != -1 && text < s.scene_text_count) {
      const char* words = s.scene_texts[text].text;
      // The text may fill its whole field without a closing zero, so the length is bounded by the
      // field's size.
      links.sounds.emplace_back(i, std::string(words, strnlen(words, sizeof(SceneText::text))));
    }
  }
  return links;
}

std::string portal_name(const PortalRecord& p) {
  return std::string(p.level_name, strnlen(p.level_name, sizeof p.level_name));
}

// The music file beside a level of the episode ("map.dat" gives "map.music").
std::string music_file_of(const std::string& level) {
  char name[EPISODE_NAME_MAX + 1];
  // An empty string tells the callers that no music file name could be made from the level's name.
  return music_file_name(level.c_str(), name, sizeof name) ? std::string(name) : std::string();
}

// What is wrong with a track as the game would play it, or "" when it plays: an Ogg file
// whose decoder opens and gives samples.
std::string track_problem(const PlatformMountedFile& track) {
  // The size is tested first so that the comparison does not read past a file shorter than four
  // bytes.
  if (track.size < 4 || std::memcmp(track.data, "OggS", 4) != 0) return "it is not an Ogg file";
  const int32_t opened = vorbis_open_bytes(0, track.data, track.size);
  int16_t samples[2 * 64];
  // Opening alone is not enough: the track must also give at least one sample. The buffer has room
  // for 64 samples in two channels.
  const int decodes = opened == VORBIS_OPENED && vorbis_read(0, samples, 64) > 0;
  // The decoder slot is closed whatever the result, which leaves slot 0 free for the next track.
  vorbis_close(0);
  if (decodes) return "";
  // Apart from a track that is too long, each failure gets the same text, including a file that
  // opens but gives no samples.
  return platform_sound_failure_text(opened == VORBIS_TOO_LONG ? SOUND_FAILURE_TOO_LONG
                                                               : SOUND_FAILURE_NOT_VORBIS);
}

// The files mounted as the game mounts them while the checks run.
struct MountFor {
  // The mount is global, and the destructor takes it away on whichever path the checks end.
  // Copying is forbidden because the copy's end would unmount the files while the first object
  // still needs them.
  explicit MountFor(const EpisodeFiles& files) { platform_mount_assets(files.files, files.count); }
  ~MountFor() { platform_mount_assets(nullptr, 0); }
  MountFor(const MountFor&) = delete;
  MountFor& operator=(const MountFor&) = delete;
};

}  // namespace

std::vector<std::string> check_episode_files(const EpisodeFiles& files) {
  std::vector<std::string> problems;
  EpisodeManifest manifest;
  EpisodeRefusal why;
  const PlatformMountedFile* ini = find_episode_file(files, EPISODE_MANIFEST);
  // Without a readable manifest there is no start level to walk from, so this and the next test
  // end the checks at once.
  if (ini == nullptr) {
    problems.push_back(std::string(EPISODE_MANIFEST) +
                       ": the episode has no episode.ini at its top");
    return problems;
  }
  if (!parse_episode_manifest(ini->data, ini->size, &manifest, &why)) {
    problems.push_back(std::string(why.file) + ": " + why.reason);
    return problems;
  }
  // From here to the function's end the files can be opened by path, which the level, wave and
  // texture pack checks below rely on.
  MountFor mount(files);
  auto has = [&](const std::string& name) {
    return find_episode_file(files, name.c_str()) != nullptr;
  };

  // The levels from the start on, each checked at every arrival the portals give it.
  std::set<std::string> reached;
  // The queue grows while it is walked, and a level enters it once, when it is first put into the
  // reached set. Two levels whose portals lead to each other therefore give a queue of two, and
  // the walk ends.
  std::vector<std::string> queue;
  const std::string start = manifest.start;
  if (!is_portal_file_name(manifest.start)) {
    problems.push_back(std::string(EPISODE_MANIFEST) + ": start: " + start +
                       " is not a level file name (a bare name of at most 31 characters ending "
                       "in .dat)");
  } else if (!has(start)) {
    problems.push_back(start + ": the start level is not in the episode");
  } else {
    LevelCheckResult result;
    if (!check_level_file(start.c_str(), -1, -1, 0, &result)) {
      problems.push_back(start + ": the loader refuses it as the start level: " + checked(result));
    }
    reached.insert(start);
    // The start level is queued even when the loader refuses it, so the links that were staged are
    // still followed.
    queue.push_back(start);
  }
  for (size_t q = 0; q < queue.size(); ++q) {
    // This is a copy because push_back below may move the queue's strings in memory.
    const std::string level = queue[q];
    // This result is not reported: a refusal has already been noted where the start level or the
    // arrival through a portal was checked.
    LevelCheckResult result;
    // Staged as far as its checks go, with the header spawn; the arrivals are checked below.
    check_level_file(level.c_str(), -1, -1, 0, &result);
    // The links are copied now because the arrival checks in the loop below stage other levels
    // over this one.
    const LevelLinks links = staged_links();
    for (size_t i = 0; i < links.portals.size(); ++i) {
      const PortalRecord& p = links.portals[i];
      const std::string to = portal_name(p);
      const std::string which = level + ": portal " + std::to_string(i) + " leads to " + to;
      if (!has(to)) {
        problems.push_back(which + ", which the episode does not hold");
        continue;
      }
      LevelCheckResult arrival;
      // Each portal's arrival is checked, even into a level already reached, since another portal
      // may lead to a different cell of it.
      if (!check_level_file(to.c_str(), p.dest_x, p.dest_y, p.dest_angle, &arrival)) {
        problems.push_back(which + ", which refuses the arrival at cell (" +
                           std::to_string(p.dest_x) + ", " + std::to_string(p.dest_y) +
                           "): " + checked(arrival));
      }
      // insert gives true just for a name that was not in the set, so the level is queued on its
      // first arrival.
      if (reached.insert(to).second) queue.push_back(to);
    }
    for (const auto& [event, sound] : links.sounds) {
      const std::string name = SOUND_FOLDER + sound;
      const std::string which = level + ": event " + std::to_string(event) + " plays " + name;
      WaveHeader wave;
      if (!has(name)) {
        problems.push_back(which + ", which the episode does not hold");
      } else if (!read_wave_header(mounted_path(name).c_str(), &wave)) {
        problems.push_back(which + ", which is not a wave file the game plays");
      }
    }
  }
  // Every other level, with the loader's checks but the start cell's (a level only a portal
  // reaches may have its spawn in a wall).
  for (uint32_t i = 0; i < files.count; ++i) {
    const std::string name = files.files[i].name;
    if (!ends_with_dat(name) || reached.count(name) != 0) continue;
    LevelCheckResult result;
    if (!check_level_file(name.c_str(), -1, -1, 0, &result) &&
        result.check != LEVEL_CHECK_START_TILE) {
      problems.push_back(name + ": the loader refuses it: " + checked(result));
    }
  }
  // The texture pack is optional: an episode without one gives no problem here.
  if (has(PACK_NAME)) {
    const int32_t file = platform_file_open_read(mounted_path(PACK_NAME).c_str());
    uint8_t header[TEXTURE_PACK_HEADER_BYTES];
    // The count starts at 0 and is passed on, so the check knows how much of the header was really
    // read. Beyond the header, only the file's size is looked at.
    uint32_t got = 0;
    platform_file_read(file, header, sizeof header, &got);
    TexturePackCheckResult result;
    if (!check_texture_pack_header(header, got, platform_file_size(file), &result)) {
      problems.push_back(std::string(PACK_NAME) + ": " + texture_pack_check_text(result.check));
    }
    platform_file_close(file);
  }
  // The music: each track a level plays is checked once, as the game would open it.
  std::set<std::string> tracks;
  auto check_track = [&](const PlatformMountedFile& track) {
    // A track shared by several levels is decoded once, and its fault is listed once.
    if (!tracks.insert(track.name).second) return;
    const std::string wrong = track_problem(track);
    if (!wrong.empty()) problems.push_back(std::string(track.name) + ": " + wrong);
  };
  for (uint32_t i = 0; i < manifest.music_count; ++i) {
    const EpisodeMusic& m = manifest.music[i];
    const std::string key = std::string(EPISODE_MANIFEST) + ": music." + m.level;
    const PlatformMountedFile* music = find_episode_file(files, m.file);
    // An entry can give two problems, one for the level here and one for the track below.
    if (!is_portal_file_name(m.level) || !has(m.level)) {
      problems.push_back(key + " names a level the episode does not hold");
    }
    if (music == nullptr) {
      problems.push_back(key + ": " + m.file + " is not in the episode");
    } else {
      check_track(*music);
    }
  }
  // The music file beside each level (which the game reads where the manifest names no
  // music for the level).
  for (uint32_t i = 0; i < files.count; ++i) {
    const std::string level = files.files[i].name;
    const PlatformMountedFile* beside =
        ends_with_dat(level) ? find_episode_file(files, music_file_of(level).c_str()) : nullptr;
    if (beside == nullptr) continue;
    char track[MUSIC_TRACK_NAME_SIZE];
    char fault[160];
    if (!parse_music_file(reinterpret_cast<const char*>(beside->data), beside->size, track, fault,
                          sizeof fault)) {
      problems.push_back(std::string(beside->name) + ": it is damaged: " + fault);
      continue;
    }
    // A music file may name no track, and then there is nothing to look for.
    if (track[0] == 0) continue;
    const std::string name = MUSIC_FOLDER + std::string(track);
    const PlatformMountedFile* music = find_episode_file(files, name.c_str());
    if (music == nullptr) {
      problems.push_back(std::string(beside->name) + ": music names " + name +
                         ", which the episode does not hold");
    } else {
      check_track(*music);
    }
  }
  return problems;
}

namespace {

// A table over a draft's bytes, for the checks.
std::unique_ptr<EpisodeFiles> files_of(const EpisodeDraft& draft) {
  // The table holds pointers to the draft's names and bytes, not copies, so the draft must outlive
  // it and stay unchanged while it is in use.
  auto files = std::make_unique<EpisodeFiles>();
  for (const auto& [name, bytes] : draft) {
    // The table has a fixed size, and entries beyond it are left out instead of being written past
    // its end.
    if (files->count == EPISODE_MAX_ENTRIES) break;
    files->files[files->count++] =
        PlatformMountedFile{name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())};
  }
  return files;
}

}  // namespace

std::vector<std::string> check_episode_draft(const EpisodeDraft& draft) {
  std::vector<std::string> problems;
  // The total and the entry count run on from file to file, as check_episode_entry judges each
  // file together with those before it. A file with a bad name is not counted.
  uint64_t total = 0;
  uint32_t entries = 0;
  for (const auto& [name, bytes] : draft) {
    EpisodeRefusal why;
    const char* wrong = episode_name_problem(name.c_str());
    if (wrong != nullptr) {
      problems.push_back(name + ": " + wrong);
    } else if (!check_episode_entry(name.c_str(), bytes.size(), ++entries, &total, &why)) {
      problems.push_back(std::string(why.file) + ": " + why.reason);
    }
  }
  // The contents are looked at only when all names and sizes passed.
  if (!problems.empty()) return problems;
  return check_episode_files(*files_of(draft));
}

bool gather_episode(const std::string& manifest_text, const EpisodeFinder& find, EpisodeDraft& out,
                    std::string& error) {
  out.clear();
  error.clear();  // a finder's failure is told from a missing file by error alone
  EpisodeManifest manifest;
  EpisodeRefusal why;
  const auto* text = reinterpret_cast<const uint8_t*>(manifest_text.data());
  if (!parse_episode_manifest(text, static_cast<uint32_t>(manifest_text.size()), &manifest, &why)) {
    error = std::string(why.file) + ": " + why.reason;
    return false;
  }
  out[EPISODE_MANIFEST].assign(manifest_text.begin(), manifest_text.end());
  // This returns false only when the finder reported an error. A file that is merely missing
  // counts as success and stays out of the draft, so callers that need its bytes must look it up
  // afterwards.
  auto take = [&](const std::string& name) {
    if (out.count(name) != 0) return true;
    std::vector<uint8_t> bytes;
    if (!find(name, bytes, error)) return error.empty();
    out[name] = std::move(bytes);
    return true;
  };
  std::vector<std::string> queue = {manifest.start};
  std::set<std::string> seen = {manifest.start};
  for (size_t q = 0; q < queue.size(); ++q) {
    if (!take(queue[q])) return false;
    const auto it = out.find(queue[q]);
    // A level that was not found has no links to follow.
    if (it == out.end()) continue;
    LevelCheckResult result;
    // The result is not used: even for a refused level, the links staged so far are worth
    // gathering.
    check_level_bytes(it->second.data(), static_cast<uint32_t>(it->second.size()), -1, -1, 0,
                      &result);
    const LevelLinks links = staged_links();
    for (const PortalRecord& p : links.portals) {
      const std::string to = portal_name(p);
      // Names that are not valid level file names are not asked for, and the seen set ends the
      // walk when portals lead back.
      if (is_portal_file_name(p.level_name) && seen.insert(to).second) queue.push_back(to);
    }
    for (const auto& link : links.sounds) {
      if (!take(SOUND_FOLDER + link.second)) return false;
    }
  }
  if (!take(PACK_NAME)) return false;
  for (uint32_t i = 0; i < manifest.music_count; ++i) {
    if (!take(manifest.music[i].file)) return false;
  }
  // Each level's music file and the track it names (a damaged one is left for the checks).
  for (const std::string& level : queue) {
    const std::string beside = music_file_of(level);
    if (out.count(level) == 0 || beside.empty()) continue;
    if (!take(beside)) return false;
    const auto it = out.find(beside);
    if (it == out.end()) continue;
    char track[MUSIC_TRACK_NAME_SIZE];
    char fault[160];
    // The order matters: the track is asked for only if the file parsed and names one, so false is
    // returned here just when the finder failed.
    if (parse_music_file(reinterpret_cast<const char*>(it->second.data()),
                         static_cast<uint32_t>(it->second.size()), track, fault, sizeof fault) &&
        track[0] != 0 && !take(MUSIC_FOLDER + std::string(track))) {
      return false;
    }
  }
  return true;
}

bool write_episode_zip(const EpisodeDraft& draft, std::string& zip_bytes, std::string& error) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* zip = buffer != nullptr ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr;
  if (zip == nullptr) {
    error = std::string("cannot make a zip file: ") + zip_error_strerror(&ze);
    // The archive takes over the buffer only when it opens, so after a failed opening it is still
    // ours to free.
    if (buffer != nullptr) zip_source_free(buffer);
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  // zip_close and zip_discard give up the archive's reference to the buffer. This adds one of our
  // own, which each path below must release with zip_source_free.
  zip_source_keep(buffer);  // read back after the archive is closed
  bool ok = true;
  for (const auto& [name, bytes] : draft) {
    // The last argument 0 leaves the bytes with the draft. libzip reads them at zip_close, so the
    // draft must not change before then.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index =
        data != nullptr ? zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // zip_file_add takes over the source only on success; after a failure it must be freed here.
      if (data != nullptr) zip_source_free(data);
      ok = false;
      break;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    constexpr zip_uint16_t DOS_TIME_MIDNIGHT = 0;
    // A DOS date packs the years since 1980, the month and the day, so 1 January 1980 is 0 + 32 +
    // 1 = 33. With a fixed date and time, the entries do not depend on when the file is made.
    constexpr zip_uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;
    // The upper 16 bits of the attributes hold the Unix mode: a regular file, writable by its
    // owner and readable by all.
    constexpr zip_uint32_t PLAIN_FILE = 0100644u << 16;
    ok = zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) == 0 &&
         zip_file_set_dostime(zip, i, DOS_TIME_MIDNIGHT, DOS_DATE_1980_01_01, 0) == 0 &&
         zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, PLAIN_FILE) == 0;
    if (!ok) break;
  }
  if (!ok) {
    // The error text belongs to the archive, so it is copied before zip_discard frees it.
    error = std::string("cannot make a zip file: ") + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(buffer);
    return false;
  }
  // The compressing and writing happen here. If it fails, the archive is still open and has to be
  // discarded.
  if (zip_close(zip) != 0) {
    error = std::string("cannot make a zip file: ") + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(buffer);
    return false;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  ok = zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0;
  if (ok) {
    zip_bytes.assign(static_cast<size_t>(st.size), '\0');
    // A short read counts as a failure, since the text would otherwise end in the zero bytes it
    // was filled with.
    ok = zip_source_read(buffer, zip_bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (!ok) error = "cannot read back the zip file made in memory";
  return ok;
}

bool read_episode_draft(const std::string& path, EpisodeDraft& out, std::string& error) {
  out.clear();
  auto files = std::make_unique<EpisodeFiles>();
  EpisodeRefusal why;
  if (!read_episode_files(path.c_str(), files.get(), &why)) {
    error = std::string(why.file) + ": " + why.reason;
    return false;
  }
  for (uint32_t i = 0; i < files->count; ++i) {
    const PlatformMountedFile& f = files->files[i];
    // The bytes are copied into the draft, so releasing the files below leaves the draft whole.
    out[f.name].assign(f.data, f.data + f.size);
  }
  release_episode_files(files.get());
  return true;
}

std::string episode_manifest_text(const std::string& name, const std::string& author,
                                  const std::string& version, const std::string& start,
                                  const std::string& description) {
  std::string text = "# An episode of MUROV ENGINE 3D (docs/episodes.md)\n";
  text += "name=" + name + "\n";
  text += "author=" + author + "\n";
  text += "version=" + version + "\n";
  text += "start=" + start + "\n";
  // The description is the one optional line; the four before it are written even when their
  // values are empty.
  if (!description.empty()) text += "description=" + description + "\n";
  return text;
}
