// Save games: composing and checking the file, the quicksave slots and the autosave, the
// load between two frames, and the notice that says what happened.
#include "shell/save_game.h"

#include <cstdio>
#include <cstring>

#include "episode/episode.h"
#include "lighting/light_state.h"
#include "math/cp1251.h"
#include "platform/host_path.h"
#include "platform/platform_state.h"
#include "render/frame_buffer.h"
#include "shell/engine_state.h"
#include "shell/main_loop.h"
#include "sound/game_sound.h"
#include "sound/level_music.h"
#include "state/scene_state.h"
#include "state/world_state.h"

SaveGameState saves;

namespace {

constexpr int32_t AUTOSAVE_SLOT = -1;
constexpr int32_t NOTICE_FRAMES = 90;

constexpr auto SAVED_TEXT = cp1251("ИГРА СОХРАНЕНА");
constexpr auto AUTOSAVED_TEXT = cp1251("АВТОСОХРАНЕНИЕ");
constexpr auto LOADED_TEXT = cp1251("ИГРА ЗАГРУЖЕНА");
constexpr auto NOT_SAVED_TEXT = cp1251("СОХРАНИТЬ НЕ УДАЛОСЬ");
constexpr auto NO_SAVE_TEXT = cp1251("НЕТ СОХРАНЕНИЙ");
constexpr auto REFUSED_TEXT = cp1251("СОХРАНЕНИЕ НЕ ЗАГРУЖЕНО");
constexpr auto OTHER_EPISODE_TEXT = cp1251("СОХРАНЕНИЕ ДРУГОГО ЭПИЗОДА");
constexpr auto OTHER_LEVELS_TEXT = cp1251("СОХРАНЕНИЕ ДРУГОЙ ВЕРСИИ");

// The save being written or read, whole, and the game's blocks as they were before a load
// put a save's in their place, to go back to when the save's do not fit.
uint8_t save_bytes[SAVE_MAX_BYTES];
uint8_t blocks_before[SAVE_MAX_BYTES];
// The rows of the frame under the notice while it goes to the window.
uint32_t under_notice[TOAST_BOX_HEIGHT * FB_WIDTH];

void put_u32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get_u32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// This build's layout word: its saved blocks' and the extras' descriptions.
uint32_t layout_word() {
  SavedBlock blocks[SAVE_MAX_BLOCKS];
  return save_layout_word(blocks, saved_blocks(blocks));
}

uint32_t payload_size() {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  uint32_t size = sizeof(SaveExtras);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved != nullptr) size += blocks[i].size;
  }
  return size;
}

// The saved blocks, in table order, copied out to bytes or back in from them.
void copy_blocks_out(uint8_t* bytes) {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved == nullptr) continue;
    std::memcpy(bytes, blocks[i].data, blocks[i].size);
    bytes += blocks[i].size;
  }
}

void copy_blocks_in(const uint8_t* bytes) {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved == nullptr) continue;
    std::memcpy(blocks[i].data, bytes, blocks[i].size);
    bytes += blocks[i].size;
  }
}

bool terminated(const char* text, uint32_t size) { return std::memchr(text, 0, size) != nullptr; }

// The installed game keeps the limits of the tables its counts and indices reach into, as
// every level the loader let in does; a save with a right checksum from a build whose
// state means something else may not.
bool game_fits_its_tables() {
  if (world.entity_count < 0 || world.entity_count > MAX_ENTITIES) return false;
  if (world.portal_count < 0 || world.portal_count > MAX_PORTALS) return false;
  for (uint8_t tile : world.tiles) {
    if (tile > 15) return false;
  }
  if (world.transition_state < TRANSITION_IDLE || world.transition_state > TRANSITION_FADING_IN) {
    return false;
  }
  if (!terminated(world.level_path, sizeof world.level_path)) return false;
  if (!terminated(world.pending_level_name, sizeof world.pending_level_name)) return false;
  for (const PortalRecord& p : world.portals) {
    if (!terminated(p.level_name, sizeof p.level_name)) return false;
  }
  if (scene.scene_event_count < 0 || scene.scene_event_count > MAX_SCENE_EVENTS) return false;
  if (scene.scene_text_count < 0 || scene.scene_text_count > MAX_SCENE_TEXTS) return false;
  if (scene.scene_next < 0 || scene.scene_next > scene.scene_event_count) return false;
  for (const SceneText& t : scene.scene_texts) {
    if (!terminated(t.text, sizeof t.text)) return false;
  }
  if (!terminated(toast.toast_text, sizeof toast.toast_text)) return false;
  if (lights.light_mode < 0 || lights.light_mode >= LIGHT_MODE_COUNT) return false;
  return options.current_weapon >= -1 && options.current_weapon <= 2;
}

SaveExtras take_extras() {
  SaveExtras e;
  std::memset(&e, 0, sizeof e);
  const uint32_t now = platform_ticks();
  e.frames_run = shell.frames_run + (saves.in_frame ? 1 : 0);
  e.fps_value = shell.fps_value;
  e.fps_frames = shell.fps_frames;
  e.fps_window_ms = now - shell.fps_window_start;
  std::memcpy(e.episode_name, episode.name, sizeof e.episode_name);
  std::memcpy(e.episode_version, episode.version, sizeof e.episode_version);
  e.episode_levels = episode.levels;
  PlatformSoundStatus sound;
  platform_sound_status(&sound);
  if (sound.file[0] != 0) {
    std::memcpy(e.sound_file, sound.file, sizeof e.sound_file);
    e.sound_loop = sound.loop;
    e.sound_elapsed_ms = now - platform_state.sound.start_tick;
  }
  return e;
}

void put_back_extras(const SaveExtras& e) {
  const uint32_t now = platform_ticks();
  shell.frames_run = e.frames_run - (saves.in_frame ? 1 : 0);
  shell.fps_value = e.fps_value;
  shell.fps_frames = e.fps_frames;
  shell.fps_window_start = now - e.fps_window_ms;
  // The effects of the moment before go; the loaded level's music plays (the same track
  // goes on). A save holds neither: only the scene's sound, as it always did.
  set_sound_frame(shell.frames_run + 1);
  platform_stop_effects();
  start_loaded_level_music();
  platform_stop_sound();
  if (e.sound_file[0] == 0) return;
  char file[PLATFORM_SOUND_FILE_SIZE];
  std::memcpy(file, e.sound_file, sizeof file);
  file[sizeof file - 1] = 0;
  // The sound goes on where it was: its start moves back by the time it had played.
  if (platform_play_sound(file, e.sound_loop)) {
    platform_state.sound.start_tick = now - e.sound_elapsed_ms;
  }
}

// The path in the host's terms, for messages.
const char* host_form(const char* path, char* out, uint32_t size) {
  return host_path(path, out, size) ? out : path;
}

void say(const char* format, const char* path, const char* why = "") {
  char host[400];
  char line[600];
  std::snprintf(line, sizeof line, format, host_form(path, host, sizeof host), why);
  platform_print_error(line);
}

// The sequence in the save at path: 1 when a file is there, with *sequence 0 when it does
// not start as a save does.
int read_sequence(const char* path, uint32_t* sequence) {
  *sequence = 0;
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  uint8_t header[12];
  uint32_t got = 0;
  if (platform_file_read(file, header, sizeof header, &got) && got == sizeof header &&
      std::memcmp(header, SAVE_MAGIC, 4) == 0) {
    *sequence = get_u32(header + 8);
  }
  platform_file_close(file);
  return 1;
}

struct SlotScan {
  int32_t newest = -2;       // the slot of the newest save; -2 none
  int32_t oldest_quick = 0;  // the quicksave slot the next F5 writes
  uint32_t next_sequence = 1;
};

// Looks at the autosave and the quicksave slots. A file that does not read as a save
// counts as the oldest: it is replaced first and never taken for the newest over a save.
SlotScan scan_slots() {
  SlotScan scan;
  uint32_t newest_sequence = 0;
  uint32_t oldest_sequence = 0xFFFFFFFFu;
  bool oldest_missing = false;
  for (int32_t slot = AUTOSAVE_SLOT; slot < QUICKSAVE_SLOTS; ++slot) {
    char path[400];
    if (!save_path(slot, path, sizeof path)) continue;
    uint32_t sequence = 0;
    const int present = read_sequence(path, &sequence);
    if (present && (scan.newest == -2 || sequence > newest_sequence)) {
      scan.newest = slot;
      newest_sequence = sequence;
    }
    if (present && sequence >= scan.next_sequence) scan.next_sequence = sequence + 1;
    if (slot == AUTOSAVE_SLOT || oldest_missing) continue;
    if (!present) {
      oldest_missing = true;
      scan.oldest_quick = slot;
    } else if (sequence < oldest_sequence) {
      oldest_sequence = sequence;
      scan.oldest_quick = slot;
    }
  }
  return scan;
}

void save_to_slot(int32_t slot) {
  char path[400];
  if (!save_path(slot, path, sizeof path)) {
    platform_print_error("murov: no data directory for save games (HOME is not set)");
    show_notice(NOT_SAVED_TEXT, 0xFF4444);
    return;
  }
  const SlotScan scan = scan_slots();
  if (!write_save_file(path, scan.next_sequence)) {
    say("murov: the game could not be saved to %s%s", path);
    show_notice(NOT_SAVED_TEXT, 0xFF4444);
    return;
  }
  show_notice(slot == AUTOSAVE_SLOT ? AUTOSAVED_TEXT.c_str() : SAVED_TEXT.c_str(),
              slot == AUTOSAVE_SLOT ? 0x808080 : 0x00FF00);
}

// Loads the newest save; prefix starts the messages on standard error.
int32_t load_newest(const char* prefix) {
  const SlotScan scan = scan_slots();
  char path[400];
  char line[600];
  if (scan.newest == -2 || !save_path(scan.newest, path, sizeof path)) {
    char dir[300] = "";
    char folder[320];
    platform_user_data_dir(dir, sizeof dir);
    std::snprintf(folder, sizeof folder, "%s%s", dir, SAVE_FOLDER);
    std::snprintf(line, sizeof line, "%sthere is no save game in %%s%%s", prefix);
    say(line, folder);
    show_notice(NO_SAVE_TEXT, 0x808080);
    return SAVE_NONE;
  }
  const int32_t result = load_save_file(path);
  if (result != SAVE_LOADED) {
    std::snprintf(line, sizeof line, "%sthe save %%s is refused: %%s; nothing changed", prefix);
    say(line, path, save_refusal_text(result));
    show_notice(result == SAVE_OTHER_EPISODE  ? OTHER_EPISODE_TEXT.c_str()
                : result == SAVE_OTHER_LEVELS ? OTHER_LEVELS_TEXT.c_str()
                                              : REFUSED_TEXT.c_str(),
                0xFF4444);
    return result;
  }
  show_notice(LOADED_TEXT, 0x00FFFF);
  return SAVE_LOADED;
}

}  // namespace

uint32_t saved_blocks(SavedBlock (&out)[SAVE_MAX_BLOCKS]) {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved != nullptr && n + 1 < SAVE_MAX_BLOCKS) {
      out[n++] = SavedBlock{blocks[i].name, blocks[i].saved};
    }
  }
  out[n++] = SavedBlock{"extras", &SAVED_EXTRAS};
  return n;
}

const char* save_refusal_text(int32_t refusal) {
  switch (refusal) {
    case SAVE_LOADED:
      return "it loaded";
    case SAVE_NONE:
      return "there is none";
    case SAVE_UNREADABLE:
      return "it cannot be read";
    case SAVE_NOT_A_SAVE:
      return "it is not a save game";
    case SAVE_CUT_SHORT:
      return "it is cut short";
    case SAVE_OTHER_VERSION:
      return "it is of another version";
    case SAVE_DAMAGED:
      return "it is damaged (its checksum does not match)";
    case SAVE_UNFIT:
      return "its values do not fit the game's tables";
    case SAVE_OTHER_EPISODE:
      return "it is a save of another episode";
    case SAVE_OTHER_LEVELS:
      return "it is a save of a version of this episode whose levels differ";
    default:
      return "it cannot be loaded";
  }
}

uint32_t compose_save(uint8_t* out, uint32_t size, uint32_t sequence) {
  const uint32_t payload = payload_size();
  if (size < SAVE_HEADER_SIZE + payload) return 0;
  copy_blocks_out(out + SAVE_HEADER_SIZE);
  const SaveExtras extras = take_extras();
  std::memcpy(out + SAVE_HEADER_SIZE + payload - sizeof extras, &extras, sizeof extras);
  std::memcpy(out, SAVE_MAGIC, 4);
  put_u32(out + 4, SAVE_VERSION);
  put_u32(out + 8, sequence);
  put_u32(out + 12, layout_word());
  put_u32(out + 16, payload);
  put_u32(out + 20, save_crc32(out + SAVE_HEADER_SIZE, payload));
  return SAVE_HEADER_SIZE + payload;
}

int32_t check_save(const uint8_t* data, uint32_t size) {
  if (size < 4 || std::memcmp(data, SAVE_MAGIC, 4) != 0) return SAVE_NOT_A_SAVE;
  if (size < SAVE_HEADER_SIZE) return SAVE_CUT_SHORT;
  const uint32_t payload = payload_size();
  if (get_u32(data + 4) != SAVE_VERSION || get_u32(data + 12) != layout_word() ||
      get_u32(data + 16) != payload) {
    return SAVE_OTHER_VERSION;
  }
  if (size < SAVE_HEADER_SIZE + payload) return SAVE_CUT_SHORT;
  if (size > SAVE_HEADER_SIZE + payload) return SAVE_DAMAGED;
  if (save_crc32(data + SAVE_HEADER_SIZE, payload) != get_u32(data + 20)) return SAVE_DAMAGED;
  return SAVE_LOADED;
}

int32_t load_save_bytes(const uint8_t* data, uint32_t size) {
  const int32_t verdict = check_save(data, size);
  if (verdict != SAVE_LOADED) return verdict;
  SaveExtras extras;
  std::memcpy(&extras, data + SAVE_HEADER_SIZE + payload_size() - sizeof extras, sizeof extras);
  extras.sound_file[sizeof extras.sound_file - 1] = 0;
  if (!terminated(extras.episode_name, sizeof extras.episode_name) ||
      std::strcmp(extras.episode_name, episode.name) != 0) {
    return SAVE_OTHER_EPISODE;
  }
  if (extras.episode_levels != episode.levels) return SAVE_OTHER_LEVELS;
  copy_blocks_out(blocks_before);
  copy_blocks_in(data + SAVE_HEADER_SIZE);
  if (!game_fits_its_tables()) {
    copy_blocks_in(blocks_before);
    return SAVE_UNFIT;
  }
  put_back_extras(extras);
  return SAVE_LOADED;
}

int write_save_file(const char* path, uint32_t sequence) {
  const uint32_t length = compose_save(save_bytes, sizeof save_bytes, sequence);
  if (length == 0) return 0;
  // The folder of the file, made where it is missing.
  char dir[400];
  uint32_t n = static_cast<uint32_t>(std::strlen(path));
  if (n >= sizeof dir) return 0;
  while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/') --n;
  std::memcpy(dir, path, n);
  dir[n] = 0;
  if (n > 0 && !platform_make_directories(dir)) return 0;
  char temporary[420];
  std::snprintf(temporary, sizeof temporary, "%s.new", path);
  const int32_t file = platform_file_create_write(temporary);
  if (file == PLATFORM_NO_FILE) return 0;
  int ok = platform_file_write(file, save_bytes, length);
  platform_file_close(file);
  ok = ok && platform_file_rename(temporary, path);
  if (!ok) platform_file_remove(temporary);
  return ok;
}

int32_t load_save_file(const char* path) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return SAVE_UNREADABLE;
  const uint32_t size = platform_file_size(file);
  uint32_t got = 0;
  const int read =
      size != 0xFFFFFFFFu && platform_file_read(file, save_bytes, sizeof save_bytes, &got);
  platform_file_close(file);
  if (!read) return SAVE_UNREADABLE;
  // A file longer than any save was read only in part: it is no save of this version.
  if (got == sizeof save_bytes && size > sizeof save_bytes) {
    return check_save(save_bytes, got) == SAVE_NOT_A_SAVE ? SAVE_NOT_A_SAVE : SAVE_DAMAGED;
  }
  return load_save_bytes(save_bytes, got);
}

int save_path(int32_t slot, char* out, uint32_t size) {
  char dir[300];
  if (!platform_user_data_dir(dir, sizeof dir)) {
    if (size > 0) out[0] = 0;
    return 0;
  }
  int n = 0;
  if (slot == AUTOSAVE_SLOT) {
    n = std::snprintf(out, size, "%s%s%s", dir, SAVE_FOLDER, AUTOSAVE_NAME);
  } else {
    n = std::snprintf(out, size, "%s%squick%d.sav", dir, SAVE_FOLDER, slot + 1);
  }
  return n > 0 && static_cast<uint32_t>(n) < size;
}

void request_autosave() { saves.autosave_due = 1; }

void run_save_requests() {
  const SaveGameState asked = saves;
  saves.autosave_due = saves.save_requested = saves.load_requested = 0;
  if (!saves.armed) return;
  saves.in_frame = 1;
  if (asked.autosave_due) save_to_slot(AUTOSAVE_SLOT);
  if (asked.save_requested) save_to_slot(scan_slots().oldest_quick);
  if (asked.load_requested) load_newest("murov: ");
  saves.in_frame = 0;
}

int32_t continue_from_newest_save() { return load_newest("murov: --continue: "); }

void show_notice(const char* text, int32_t colour) {
  NoticeState& n = saves.notice;
  uint32_t i = 0;
  for (; i < TOAST_TEXT_SIZE - 1 && text[i] != 0; ++i) n.text[i] = text[i];
  n.text[i] = 0;
  n.timer = NOTICE_FRAMES;
  n.colour = colour;
}

void present_with_notice(int32_t dest_w, int32_t dest_h) {
  NoticeState& n = saves.notice;
  if (n.timer <= 0 || platform_is_headless()) {
    platform_present(frame_buffer, FB_WIDTH, FB_HEIGHT, dest_w, dest_h);
  } else {
    uint32_t* rows = frame_buffer + TOAST_BOX_TOP * FB_WIDTH;
    std::memcpy(under_notice, rows, sizeof under_notice);
    draw_toast_box(n.text, static_cast<uint32_t>(n.colour));
    platform_present(frame_buffer, FB_WIDTH, FB_HEIGHT, dest_w, dest_h);
    std::memcpy(rows, under_notice, sizeof under_notice);
  }
  if (n.timer > 0) n.timer -= 1;
}
