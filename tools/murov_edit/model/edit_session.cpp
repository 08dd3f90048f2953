// The session's verbs, its undo history and its textures, and the script runner.
#include "murov_edit/model/edit_session.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "common/tool_files.h"
#include "math/angle_tables.h"
#include "murov_edit/model/episode_export.h"
#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/map_checker.h"
#include "murov_level/level_text_tokens.h"
#include "murov_preview/image_files.h"
#include "murov_texpack/png_texture.h"
#include "murov_texpack/texpack_tool.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RENDER_WAIT_MS = 10000;

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

bool parse_count(const std::string& word, uint32_t low, uint32_t high, uint32_t& value) {
  if (word.empty() || word.size() > 10) return false;
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v < low || v > high) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

EditSession::EditSession() : texels_(ALL_TEXELS, 0) { new_level(); }

EditSession::~EditSession() {
  if (preview_) preview_close(*preview_);
}

PreviewLink& EditSession::preview() {
  if (!preview_) {
    preview_ = std::make_unique<PreviewLink>();
    preview_->server = server_path;
  }
  return *preview_;
}

bool EditSession::dirty() const {
  const uint64_t state = undo_steps_.empty() ? 0 : undo_steps_.back().id;
  return state != saved_id_ || group_depth_ > 0;
}

std::string EditSession::folder() const {
  const fs::path p(path_);
  return p.has_parent_path() ? p.parent_path().string() : "";
}

void EditSession::load_textures() {
  build_textures();
  std::memcpy(texels_.data(), texture_bank.slots, ALL_TEXELS * 4);
  textures_custom_ = false;
  textures_dirty_ = false;
  texture_pack_ =
      !texture_pack_override_.empty()
          ? texture_pack_override_
          : (fs::path(folder().empty() ? "." : folder()) / "textures" / "texturepack.bin").string();
  std::error_code ec;
  if (fs::exists(texture_pack_, ec)) {
    std::vector<uint8_t> pack;
    uint32_t count = 0;
    if (read_texture_pack(texture_pack_, pack, count).empty()) {
      std::memcpy(texels_.data(), pack.data() + TEXTURE_PACK_HEADER_BYTES,
                  count * TEXTURE_PACK_SLOT_BYTES);
      textures_custom_ = true;
    }
  }
  texture_revision_ += 1;
}

void EditSession::start_document(EditLevel level, const std::string& path) {
  level_ = std::move(level);
  path_ = path;
  episode_.reset();
  undo_steps_.clear();
  redo_steps_.clear();
  saved_id_ = 0;
  group_depth_ = 0;
  revision_ += 1;
  load_textures();
}

void EditSession::new_level() { start_document(template_level(), ""); }

bool EditSession::open(const std::string& path, std::string& error, const std::string& level) {
  if (is_episode_archive(path)) return open_from_episode(path, level, error);
  EditLevel opened;
  if (!open_level(path, opened, error)) return false;
  start_document(std::move(opened), path);
  return true;
}

bool EditSession::save(const std::string& path, bool allow_invalid, std::string& error) {
  const std::string target = path.empty() ? path_ : path;
  if (target.empty()) {
    error = "save needs a file name: the level has none yet";
    return false;
  }
  if (episode_ && (target == path_ || is_episode_archive(target))) {
    error = episode_read_only_text(*episode_);
    return false;
  }
  if (!save_level(target, level_, allow_invalid, error)) return false;
  const std::string old_autosave = autosave_path();
  std::error_code ec;
  fs::remove(old_autosave, ec);
  path_ = target;
  fs::remove(autosave_path(), ec);
  saved_id_ = undo_steps_.empty() ? 0 : undo_steps_.back().id;
  episode_.reset();  // saved as a level of its own now
  revision_ += 1;
  return true;
}

void EditSession::record(UndoStep step) {
  step.id = next_id_++;
  undo_steps_.push_back(std::move(step));
  redo_steps_.clear();
  revision_ += 1;
}

void EditSession::begin_group() {
  if (group_depth_++ == 0) {
    group_before_ = level_;
    group_text_.clear();
  }
}

void EditSession::end_group() {
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  UndoStep step;
  step.delta = level_delta(group_before_, level_);
  step.text = group_text_;
  if (!delta_is_empty(step.delta)) record(std::move(step));
}

bool EditSession::edit(const std::string& line, std::string& error) {
  if (group_depth_ > 0) {
    if (!apply_level_command(level_, line, error)) return false;
    group_text_ += (group_text_.empty() ? "" : "\n") + line;
    revision_ += 1;
    return true;
  }
  EditLevel before = level_;
  if (!apply_level_command(level_, line, error)) return false;
  UndoStep step;
  step.delta = level_delta(before, level_);
  step.text = line;
  if (!delta_is_empty(step.delta)) record(std::move(step));
  return true;
}

// Takes the last step of from, puts the level (and a texture slot) to its state before
// (undo) or after (redo) it, and hands it to to.
bool EditSession::step(std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool forward) {
  if (from.empty() || group_depth_ > 0) return false;
  UndoStep s = std::move(from.back());
  from.pop_back();
  forward ? redo_delta(level_, s.delta) : undo_delta(level_, s.delta);
  if (s.texture_slot >= 0) {
    std::memcpy(&texels_[static_cast<size_t>(s.texture_slot) * TEXTURE_SLOT_TEXELS],
                (forward ? s.texels_after : s.texels_before).data(), TEXTURE_SLOT_TEXELS * 4);
    texture_revision_ += 1;
  }
  to.push_back(std::move(s));
  revision_ += 1;
  return true;
}

bool EditSession::undo() { return step(undo_steps_, redo_steps_, false); }
bool EditSession::redo() { return step(redo_steps_, undo_steps_, true); }

bool EditSession::import_texture(int32_t slot, const std::string& png_path, std::string& error) {
  if (slot < 0 || slot >= 16) {
    error = "texture: slots are 0..15";
    return false;
  }
  std::vector<uint8_t> png;
  uint64_t size = 0;
  constexpr size_t LARGEST_IMAGE = 64u << 20;
  if (!read_file_bytes(png_path, LARGEST_IMAGE, png, size, error)) return false;
  if (size > LARGEST_IMAGE) {
    error = png_path + ": too large for a 128x128 image";
    return false;
  }
  UndoStep step;
  step.texels_after.resize(TEXTURE_SLOT_TEXELS);
  if (!decode_png_texture(png, png_path, step.texels_after.data(), error)) return false;
  uint32_t* slot_texels = &texels_[static_cast<size_t>(slot) * TEXTURE_SLOT_TEXELS];
  step.texels_before.assign(slot_texels, slot_texels + TEXTURE_SLOT_TEXELS);
  std::memcpy(slot_texels, step.texels_after.data(), TEXTURE_SLOT_TEXELS * 4);
  step.texture_slot = slot;
  step.text = "texture " + std::to_string(slot) + " " + png_path;
  step.delta = level_delta(level_, level_);
  record(std::move(step));
  textures_custom_ = true;
  textures_dirty_ = true;
  texture_revision_ += 1;
  return true;
}

bool EditSession::save_textures(const std::string& path, std::string& error) {
  const std::string target = path.empty() ? texture_pack_ : path;
  if (!write_file_bytes(target, encode_texture_pack(texels_.data()), error)) return false;
  texture_pack_ = target;
  textures_dirty_ = false;
  return true;
}

std::string EditSession::autosave_path() const {
  if (!path_.empty()) return path_ + ".autosave.txt";
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path dir = data != nullptr && data[0] != 0 ? fs::path(data)
                 : home != nullptr               ? fs::path(home) / ".local" / "share"
                                                 : fs::temp_directory_path();
  return (dir / "murov-edit" / "new-level.autosave.txt").string();
}

bool EditSession::write_autosave(std::string& error) const {
  EditLevel copy = level_;
  if (!loader_verdict(copy).empty()) copy.allow_invalid = true;
  return write_file_bytes(autosave_path(), write_level_source(copy), error);
}

bool EditSession::restore_autosave(const std::string& autosave, std::string& error) {
  EditLevel restored;
  if (!open_level(autosave, restored, error)) return false;
  EditLevel before = level_;
  level_ = std::move(restored);
  UndoStep step;
  step.delta = level_delta(before, level_);
  step.text = "# restored " + autosave;
  record(std::move(step));
  return true;
}

bool EditSession::render(const std::vector<std::string>& w, std::string& error) {
  const char* usage = "usage: render X Y ANGLE OUT.png [light_mode M] [light_frame N]";
  if (w.size() != 5 && w.size() != 7 && w.size() != 9) {
    error = usage;
    return false;
  }
  PreviewView view;
  if (!parse_count(w[1], 0, 2047, view.x) || !parse_count(w[2], 0, 2047, view.y)) {
    error = "render: X and Y are map units 0..2047";
    return false;
  }
  if (!parse_count(w[3], 0, ANGLE_MASK, view.angle)) {
    error = "render: ANGLE is 0..511";
    return false;
  }
  for (size_t i = 5; i + 1 < w.size(); i += 2) {
    uint32_t v = 0;
    if (w[i] == "light_mode" && parse_count(w[i + 1], 0, 2, v)) {
      view.light_mode = static_cast<int32_t>(v);
    } else if (w[i] == "light_frame" && parse_count(w[i + 1], 0, 0xFFFFFFFFu, v)) {
      view.light_frame = v;
    } else {
      error = std::string(usage) + " (light_mode 0..2)";
      return false;
    }
  }
  PreviewLink& link = preview();
  if (textures_custom_ && texture_revision_sent_ != texture_revision_) {
    preview_set_textures(link, texels_.data());
    texture_revision_sent_ = texture_revision_;
  }
  if (!preview_render(link, preview_scene_of(level_.level, view), RENDER_WAIT_MS, true)) {
    error = "render: " + link.failure;
    return false;
  }
  return write_png_file(w[4], preview_host_frame(link.host), error);
}

bool EditSession::run(const std::string& line, std::string& out, std::string& error) {
  const std::vector<std::string> w = split_words(line);
  if (w.empty()) return true;
  const std::string& verb = w[0];
  if (verb == "new") {
    if (w.size() != 1) {
      error = "usage: new";
      return false;
    }
    new_level();
    return true;
  }
  if (verb == "open") {
    if (w.size() != 2 && !(w.size() == 3 && is_episode_archive(w[1]))) {
      error = "usage: open FILE, or open EPISODE.zip [LEVEL.dat]";
      return false;
    }
    return open(w[1], error, w.size() == 3 ? w[2] : "");
  }
  if (verb == "save") {
    const bool allow = w.size() >= 2 && w.back() == "allow_invalid";
    const size_t names = w.size() - (allow ? 1 : 0);
    if (names > 2) {
      error = "usage: save [FILE] [allow_invalid]";
      return false;
    }
    return save(names == 2 ? w[1] : "", allow, error);
  }
  if (verb == "undo" || verb == "redo") {
    uint32_t n = 1;
    if (w.size() > 2 || (w.size() == 2 && !parse_count(w[1], 1, 0xFFFFFFFFu, n))) {
      error = "usage: " + verb + " [N] (N from 1)";
      return false;
    }
    const size_t available = verb == "undo" ? undo_steps_.size() : redo_steps_.size();
    if (n > available) {
      error = verb + " " + std::to_string(n) + ": only " + std::to_string(available) + " step" +
              (available == 1 ? "" : "s") + " to " + verb;
      return false;
    }
    for (uint32_t i = 0; i < n; ++i) verb == "undo" ? undo() : redo();
    return true;
  }
  if (verb == "check") {
    const std::string verdict = loader_verdict(level_);
    out += (verdict.empty() ? "ok" : verdict) + "\n";
    return true;
  }
  if (verb == "problems") {
    for (const Finding& f : check_map(level_, folder())) out += f.text + "\n";
    return true;
  }
  if (verb == "render") return render(w, error);
  if (verb == "export_episode") {
    EpisodeExport e;
    return parse_export_episode(line, e, error) && export_episode(*this, e, error);
  }
  if (verb == "texture") {
    uint32_t slot = 0;
    if (w.size() != 3 || !parse_count(w[1], 0, 15, slot)) {
      error = "usage: texture SLOT IMAGE.png (slots 0..15)";
      return false;
    }
    return import_texture(static_cast<int32_t>(slot), w[2], error);
  }
  if (verb == "save_textures") {
    if (w.size() > 2) {
      error = "usage: save_textures [PACK.bin]";
      return false;
    }
    return save_textures(w.size() == 2 ? w[1] : "", error);
  }
  if (!is_level_command(line)) {
    error = "unknown command '" + verb + "'";
    return false;
  }
  return edit(line, error);
}

int run_edit_script(const std::string& script, const std::string& file, const std::string& server,
                    std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string error;
  if (!read_file_bytes(script, 64u << 20, bytes, size, error)) {
    err << error << "\n";
    return 1;
  }
  EditSession session;
  session.server_path = server;
  if (!file.empty() && !session.open(file, error)) {
    err << error << "\n";
    return 1;
  }
  const std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string output;
    const bool ok = session.run(line.substr(first), output, error);
    out << output;
    if (!ok) {
      err << script << ":" << number << ": " << error << "\n";
      return 1;
    }
  }
  return 0;
}
