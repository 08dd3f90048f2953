// Opening a level of an episode's zip file in the session: the episode through the game's
// own reader, the level decoded as a level file, the episode's texture pack in the slots.
#include "murov_edit/model/episode_source.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "episode/episode_files.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_texpack/texpack_tool.h"

// Opens one level of an episode's zip file in the session; the small functions beside it are
// string work on paths, versions and messages. open_from_episode reads the archive, the manifest
// and the level into objects of its own and returns false at the first that fails, with the
// session still as it was. After that it starts the document, keeps the episode with it, and fills
// the texture slots in two layers: the built-in set, then the episode's pack over it.
bool is_episode_archive(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".zip";
}

std::string next_episode_version(const std::string& version) {
  size_t end = version.size();
  size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(version[start - 1]))) --start;
  // More than nine digits might not fit the unsigned long of stoul, so such a tail is treated like
  // a missing number and gets .1 added.
  if (start == end || end - start > 9) return version + ".1";
  // The last digits count as one number and nothing is carried to the part before: 1.9 gives 1.10.
  // Leading zeros go, so 1.007 gives 1.8.
  return version.substr(0, start) + std::to_string(std::stoul(version.substr(start)) + 1);
}

std::string episode_read_only_text(const EpisodeSource& source) {
  return source.level + " is read from the episode " + source.archive +
         " and is not saved there: export the changes as a new version (export_episode, "
         "File > Export episode), or save the level under a name of its own with save FILE";
}

bool EditSession::open_from_episode(const std::string& archive, const std::string& level,
                                    std::string& error) {
  auto source = std::make_shared<EpisodeSource>();
  source->archive = archive;
  if (!read_episode_draft(archive, source->files, error)) {
    error = archive + ": " + error;
    return false;
  }
  const auto ini = source->files.find(EPISODE_MANIFEST);
  EpisodeRefusal why;
  if (ini == source->files.end()) {
    error = archive + ": the episode has no episode.ini at its top";
    return false;
  }
  if (!parse_episode_manifest(ini->second.data(), static_cast<uint32_t>(ini->second.size()),
                              &source->manifest, &why)) {
    error = archive + ": " + why.file + ": " + why.reason;
    return false;
  }
  source->manifest_text.assign(ini->second.begin(), ini->second.end());
  source->level = level.empty() ? source->manifest.start : level;
  const auto file = source->files.find(source->level);
  // Being in the archive is not enough: the name must also be a level's, so a sound of the episode
  // is refused here.
  if (file == source->files.end() || !is_level_file_name(source->level)) {
    error = archive + ": the episode holds no level " + source->level;
    return false;
  }
  EditLevel opened;
  if (!read_level_bytes(file->second, opened, error)) {
    error = archive + ": " + source->level + ": " + error;
    return false;
  }
  start_document(std::move(opened), archive);
  episode_ = source;
  // The game plays the episode with its own pack over the procedural set, or with the
  // procedural set alone: never with a pack beside the zip file or the game's own.
  std::memcpy(texels_.data(), texture_bank.slots, ALL_TEXELS * 4);
  textures_custom_ = false;
  texture_pack_.clear();
  texture_pack_shipped_ = false;
  slot_source_ = SlotSource::BUILT_IN;
  const auto pack = source->files.find("textures/texturepack.bin");
  TexturePackCheckResult result;
  if (pack != source->files.end() &&
      check_texture_pack_header(pack->second.data(), static_cast<uint32_t>(pack->second.size()),
                                static_cast<uint32_t>(pack->second.size()), &result)) {
    // Overwrites the first result.count slots; the slots after them keep the built-in texels
    // copied above. A pack whose header check fails is passed over, and the built-in set stays.
    std::memcpy(texels_.data(), pack->second.data() + TEXTURE_PACK_HEADER_BYTES,
                result.count * TEXTURE_PACK_SLOT_BYTES);
    textures_custom_ = true;
    texture_pack_ = archive + ": textures/texturepack.bin";
    const std::string shipped = shipped_texture_pack(server_path);
    std::vector<uint8_t> shipped_bytes;
    uint32_t shipped_count = 0;
    // An empty string from read_texture_pack means success. The pack counts as the shipped one
    // only when the bytes are equal; a missing or unreadable shipped pack makes it OTHER_PACK.
    slot_source_ = !shipped.empty() &&
                           read_texture_pack(shipped, shipped_bytes, shipped_count).empty() &&
                           shipped_bytes == pack->second
                       ? SlotSource::SHIPPED_PACK
                       : SlotSource::OTHER_PACK;
  }
  // Counts up with or without a pack, since the texels were replaced in both cases.
  texture_revision_ += 1;
  return true;
}
