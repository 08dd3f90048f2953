// The game from the title: its state, the attract loop, the campaign's rules (a level's
// arrival, the tally, the restart of a level, the first-time toasts, the secrets), new
// games and the way back to the title, the episodes New game lists, and the engine's words
// in the player's language.
#include "frontend/front_end.h"

#include <cstdio>
#include <cstring>

#include "episode/episode.h"
#include "gameplay/entities.h"
#include "hud/toast.h"
#include "level/level_file.h"
#include "level/world_hooks.h"
#include "math/int_ops.h"
#include "render/frame_buffer.h"
#include "state/input_state.h"
#include "state/key_names.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "world/doors_portals.h"
#include "world/world_frozen.h"

FrontEndState front_end;
CampaignState campaign;

namespace {

constexpr int32_t HINT_PORTAL = 1;
constexpr int32_t HINT_DOOR = 2;
constexpr int32_t HINT_SWITCH = 4;
constexpr int32_t HINT_TOAST_FRAMES = 150;
constexpr int32_t SECRET_TOAST_FRAMES = 120;
constexpr int32_t SWITCH_HINT_REACH = 48;  // the switch's own reach for the use key

// An installed episode the player chose under New game, read whole and mounted in place of
// the game's own; the game's own is mounted again (or the assets folder read) when the
// player chooses it back.
Episode chosen_episode;
int32_t chosen_mounted = 0;
// The level the launch named, or the episode's start: the game's own start level.
char own_level_path[LEVEL_PATH_SIZE];

// One translation with the keys put in, drawn before the next is asked for.
char translated[256];
// The manifest of the game's own episode while it is read.
uint8_t manifest_text[EPISODE_MANIFEST_MAX_BYTES];

int32_t top_screen() {
  return front_end.depth > 0 ? front_end.stack[front_end.depth - 1].screen : SCREEN_NONE;
}

void push_screen(int32_t screen, int32_t selected = 0) {
  if (front_end.depth >= MENU_DEPTH) return;
  front_end.stack[front_end.depth++] = MenuLevel{screen, selected, 0, 0};
}

// The last path part of a level's name: its file name.
const char* file_part(const char* name) {
  const char* last = name;
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') last = p + 1;
  }
  return last;
}

bool counts_as_item(int32_t kind) {
  return kind == KIND_MEDKIT || kind == KIND_AMMO_PACK || kind == KIND_KEY;
}

// The toast of a first-time hint, in the player's language with the use key's name.
void show_hint(int32_t bit, int32_t text) {
  campaign.hints_shown |= bit;
  show_toast(front_end_translate(text_in(front_end.language, text)), HINT_TOAST_FRAMES, 0x80FFFF);
}

// The first time the player comes to a portal, a door or a switch, a toast says what to
// do; it waits for the toast before it, so that no message of the game is cut short.
void give_hints() {
  if (toast.toast_timer > 0) return;
  const int32_t prompt = use_prompt();
  if (prompt == USE_PROMPT_PORTAL && (campaign.hints_shown & HINT_PORTAL) == 0) {
    show_hint(HINT_PORTAL, T_HINT_PORTAL);
    return;
  }
  int32_t column, row;
  cell_in_front(&column, &row);
  if (prompt == USE_PROMPT_DOOR && tile_at(column, row) == TILE_DOOR_CLOSED &&
      (campaign.hints_shown & HINT_DOOR) == 0) {
    show_hint(HINT_DOOR, T_HINT_DOOR);
    return;
  }
  if ((campaign.hints_shown & HINT_SWITCH) != 0) return;
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    const EntityRecord& e = world.entities[i];
    if (e.texture == 0 || entity_states.kind[i] != KIND_SWITCH) continue;
    if (abs_u32(wrap_sub(player.x, e.x)) < SWITCH_HINT_REACH &&
        abs_u32(wrap_sub(player.y, e.y)) < SWITCH_HINT_REACH) {
      show_hint(HINT_SWITCH, T_HINT_SWITCH);
      return;
    }
  }
}

void find_secrets() {
  const int32_t column = cell_of(player.x);
  const int32_t row = cell_of(player.y);
  for (int32_t i = 0; i < front_end.secrets.count; ++i) {
    const SecretPlace& s = front_end.secrets.place[i];
    if ((campaign.secrets_found & (1 << i)) != 0) continue;
    if (column >= s.x && column < s.x + s.w && row >= s.y && row < s.y + s.h) {
      campaign.secrets_found |= 1 << i;
      show_toast(text_in(front_end.language, T_SECRET_FOUND), SECRET_TOAST_FRAMES, 0xFFD000);
    }
  }
}

void take_tally() {
  TallyState& t = front_end.tally;
  t.kills = t.items = t.secrets = 0;
  int32_t items_left = 0;
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    if (entity_states.kind[i] == KIND_ENEMY && entity_states.state[i] == ENTITY_DYING) ++t.kills;
    if (counts_as_item(entity_states.kind[i]) && world.entities[i].texture != 0) ++items_left;
  }
  t.enemies = campaign.level_enemies;
  t.item_total = campaign.level_items;
  t.items = t.item_total > items_left ? t.item_total - items_left : 0;
  t.secret_total = front_end.secrets.count;
  for (int32_t i = 0; i < t.secret_total; ++i) {
    if ((campaign.secrets_found & (1 << i)) != 0) ++t.secrets;
  }
  t.frames = campaign.level_frames;
  for (int32_t l = 0; l < LANGUAGE_COUNT; ++l) {
    copy_text(t.title[l], level_title(l));
  }
}

// The attract loop: the start level's scene, started again each time it ends. A start level
// without a scene stands still behind the title (its guards would find a player who is not
// there to play).
void keep_attract_playing() {
  input.paused = scene.scene_event_count == 0 ? 1 : 0;
  if (scene.scene_playing == 0 && scene.scene_pending == 0 && scene.scene_event_count > 0 &&
      world.transition_state == TRANSITION_IDLE) {
    scene.scene_pending = 1;
  }
}

// The world as a fresh game finds it, before its start level loads.
void reset_game_state(int32_t difficulty) {
  stats = PlayerStats{};
  const int32_t hud = options.hud_debug;
  options = front_end.options_at_start;
  options.hud_debug = hud;
  options.difficulty = difficulty;
  toast = ToastState{};
  campaign = CampaignState{};
  world.transition_state = TRANSITION_IDLE;
  world.transition_fade = 0;
  world.load_error_timer = 0;
  input.paused = 0;
  front_end.tally = TallyState{};
}

// The episode of the list row to play: the game's own, or an installed one read and
// mounted. Returns 0 with a message when it cannot be read.
int mount_listed_episode(int32_t index) {
  if (index == front_end.episode_playing) return 1;
  if (index <= 0 || index >= front_end.episode_count) {
    if (played_episode.files.count != 0) {
      mount_episode(played_episode);
    } else {
      unmount_episode();
    }
    if (chosen_mounted) release_episode_files(&chosen_episode.files);
    chosen_mounted = 0;
    std::memcpy(world.level_path, own_level_path, sizeof world.level_path);
    front_end.episode_playing = 0;
    return 1;
  }
  // The game's own goes back in while the chosen one is read, so that a refusal leaves the
  // game as it was.
  if (played_episode.files.count != 0) {
    mount_episode(played_episode);
  } else {
    unmount_episode();
  }
  std::memcpy(world.level_path, own_level_path, sizeof world.level_path);
  front_end.episode_playing = 0;
  chosen_mounted = 0;
  EpisodeRefusal why;
  if (!open_episode(front_end.episodes[index].path, &chosen_episode, &why)) {
    std::snprintf(front_end.message, sizeof front_end.message, "%.30s: %.36s", why.file,
                  why.reason);
    front_end.message_timer = 240;
    return 0;
  }
  mount_episode(chosen_episode);
  chosen_mounted = 1;
  copy_text(world.level_path, chosen_episode.manifest.start);
  front_end.episode_playing = index;
  return 1;
}

// The game's own episode for the list: the manifest in the assets folder (or the mounted
// episode's), named by the engine when there is none.
void list_own_episode() {
  ListedEpisode& own = front_end.episodes[0];
  own = ListedEpisode{};
  own.usable = 1;
  copy_text(own.name, text_in(LANGUAGE_RUSSIAN, T_ENGINE_NAME));
  const int32_t file = platform_file_open_read("assets\\episode.ini");
  if (file == PLATFORM_NO_FILE) return;
  uint32_t got = 0;
  const int read = platform_file_read(file, manifest_text, sizeof manifest_text, &got);
  platform_file_close(file);
  EpisodeManifest manifest;
  EpisodeRefusal why;
  if (!read || !parse_episode_manifest(manifest_text, got, &manifest, &why)) return;
  copy_text(own.name, manifest.name);
  copy_text(own.name_en, manifest.name_en);
  copy_text(own.author, manifest.author);
  copy_text(own.version, manifest.version);
  copy_text(own.description, manifest.description);
}

void add_installed(const InstalledEpisode& found, void*) {
  if (front_end.episode_count >= MAX_LISTED_EPISODES) return;
  const ListedEpisode& own = front_end.episodes[0];
  // The game's own, installed as a package too, is listed once.
  if (found.usable && std::strcmp(found.manifest.name, own.name) == 0 &&
      std::strcmp(found.manifest.version, own.version) == 0) {
    return;
  }
  ListedEpisode& e = front_end.episodes[front_end.episode_count++];
  e = ListedEpisode{};
  copy_text(e.path, found.path);
  e.usable = found.usable;
  if (found.usable) {
    copy_text(e.name, found.manifest.name);
    copy_text(e.name_en, found.manifest.name_en);
    copy_text(e.author, found.manifest.author);
    copy_text(e.version, found.manifest.version);
    copy_text(e.description, found.manifest.description);
  } else {
    copy_text(e.name, found.name);
    std::snprintf(e.reason, sizeof e.reason, "%.60s: %.90s", found.refusal.file,
                  found.refusal.reason);
  }
}

// The name of the key in brackets that an engine text shows, for the action bound now.
struct BracketKey {
  const char* bracket;
  int32_t action;
};
constexpr BracketKey BRACKET_KEYS[] = {
    {"[E]", ACTION_USE}, {"[F]", ACTION_FLASHLIGHT}, {"[Tab]", ACTION_SKIP_SCENE}};

}  // namespace

void start_front_end(int32_t language) {
  front_end.on = 1;
  front_end.language = language == LANGUAGE_ENGLISH ? LANGUAGE_ENGLISH : LANGUAGE_RUSSIAN;
  front_end.options_at_start = options;
  std::memcpy(own_level_path, world.level_path, sizeof own_level_path);
  view_settings.death_box = 0;
  view_settings.weapon_pictures = 1;
  view_settings.toast_clear_of_minimap = 1;
  list_own_episode();
  front_end.episode_count = 1;
  front_end.depth = 0;
  push_screen(SCREEN_TITLE);
  front_end.in_game = 0;
  keep_attract_playing();
  front_end.request = REQUEST_LIST_SAVES;
}

int front_end_screen_open() { return front_end.on && front_end.depth > 0; }
int32_t front_end_screen() { return top_screen(); }
int front_end_at_title() { return front_end.on && !front_end.in_game; }
int front_end_wants_pointer() { return front_end_screen_open(); }

void open_game_menu() {
  if (!front_end.on || front_end.depth > 0) return;
  push_screen(SCREEN_GAME_MENU);
  input.paused = 1;
}

int front_end_close_asked() {
  if (!front_end.on || !front_end.in_game || !front_end.unsaved_progress ||
      top_screen() == SCREEN_CONFIRM) {
    return 1;
  }
  if (front_end.depth == 0) input.paused = 1;
  push_screen(SCREEN_CONFIRM, 1);
  front_end.confirm_action = CONFIRM_QUIT;
  return 0;
}

void step_front_end() {
  if (!front_end.on) return;
  front_end.frames += 1;
  if (front_end.message_timer > 0) front_end.message_timer -= 1;
  if (front_end.swapped_timer > 0) front_end.swapped_timer -= 1;
  if (!front_end.in_game) {
    keep_attract_playing();
    return;
  }
  if (stats.dead != 0 && front_end.depth == 0) push_screen(SCREEN_DEATH);
  if (front_end.depth != 0) return;
  campaign.play_frames += 1;
  campaign.level_frames += 1;
  if (is_world_frozen()) return;
  // Progress is what the player did since the game was last saved or loaded: a frame of
  // play in which they moved, turned, used or fired.
  if (input.move_forward || input.move_backward || input.strafe_left || input.strafe_right ||
      input.turn_left || input.turn_right || input.mouse_turn != 0 || input.use_pressed ||
      input.fire_pressed) {
    front_end.unsaved_progress = 1;
  }
  find_secrets();
  give_hints();
}

void front_end_level_loaded(const char* level_name) {
  copy_text(campaign.level_name, level_name);
  read_level_side_files(level_name, &front_end.texts, &front_end.secrets);
  campaign.level_enemies = campaign.level_items = 0;
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    if (entity_states.kind[i] == KIND_ENEMY) ++campaign.level_enemies;
    if (counts_as_item(entity_states.kind[i])) ++campaign.level_items;
  }
  campaign.secrets_found = 0;
  campaign.level_frames = 0;
  copy_text(campaign.arrival_level, level_name);
  campaign.arrival_x = cell_of(player.x);
  campaign.arrival_y = cell_of(player.y);
  campaign.arrival_angle = player.angle;
  campaign.arrival_stats = stats;
  campaign.arrival_options = options;
}

int front_end_hold_level_change() {
  if (!front_end.on || !front_end.in_game) return 0;
  TallyState& t = front_end.tally;
  if (t.phase == 0) {
    take_tally();
    t.phase = 1;
    push_screen(SCREEN_TALLY);
    return 1;
  }
  if (t.phase == 1) return 1;
  t.phase = 0;
  return 0;
}

void front_end_saved() { front_end.unsaved_progress = 0; }

void front_end_loaded() {
  read_level_side_files(campaign.level_name, &front_end.texts, &front_end.secrets);
  front_end.unsaved_progress = 0;
  front_end.in_game = 1;
  front_end.depth = 0;
  front_end.tally = TallyState{};
  input.paused = 0;
}

void front_end_new_game(int32_t episode_index, int32_t difficulty) {
  if (!mount_listed_episode(episode_index)) return;
  reset_game_state(difficulty);
  load_start_level();
  // The start level's scene is the game's intro: it plays once, and leaves the player in
  // the level (Tab skips it).
  if (scene.scene_event_count > 0) scene.scene_pending = 1;
  front_end.in_game = 1;
  front_end.depth = 0;
  front_end.unsaved_progress = 0;
}

void front_end_restart_level() {
  const CampaignState was = campaign;
  stats = was.arrival_stats;
  stats.dead = 0;
  stats.damage_flash_timer = 0;
  const int32_t hud = options.hud_debug;
  options = was.arrival_options;
  options.hud_debug = hud;
  toast = ToastState{};
  world.transition_state = TRANSITION_IDLE;
  world.transition_fade = 0;
  if (!load_level(was.arrival_level, was.arrival_x, was.arrival_y, was.arrival_angle)) {
    load_start_level();
  } else {
    world_level_loaded(was.arrival_level);
  }
  campaign.play_frames = was.play_frames;
  campaign.hints_shown = was.hints_shown;
  front_end.depth = 0;
  input.paused = 0;
  front_end.tally = TallyState{};
}

void front_end_to_title() {
  reset_game_state(DIFFICULTY_NORMAL);
  load_start_level();
  front_end.in_game = 0;
  front_end.depth = 0;
  push_screen(SCREEN_TITLE);
  front_end.unsaved_progress = 0;
  keep_attract_playing();
  front_end.request = REQUEST_LIST_SAVES;
}

void list_front_end_episodes() {
  list_own_episode();
  front_end.episode_count = 1;
  list_installed_episodes(add_installed, nullptr);
}

void take_view_picture(uint16_t* picture) {
  // Each pixel of the picture the mean of a square of 4x4 of the frame, in RGB 5:6:5.
  for (int32_t y = 0; y < SAVE_PICTURE_H; ++y) {
    for (int32_t x = 0; x < SAVE_PICTURE_W; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (int32_t dy = 0; dy < 4; ++dy) {
        const uint32_t* row = frame_buffer + (y * 4 + dy) * FB_WIDTH + x * 4;
        for (int32_t dx = 0; dx < 4; ++dx) {
          r += (row[dx] >> 16) & 0xFF;
          g += (row[dx] >> 8) & 0xFF;
          b += row[dx] & 0xFF;
        }
      }
      r >>= 4, g >>= 4, b >>= 4;
      picture[y * SAVE_PICTURE_W + x] =
          static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
  }
}

const char* front_end_translate(const char* text) {
  const char* words = engine_text_in(front_end.language, text);
  // The keys in brackets are the ones the action is bound to now.
  uint32_t n = 0;
  bool changed = false;
  for (const char* p = words; *p != 0 && n + 24 < sizeof translated;) {
    bool put = false;
    for (const BracketKey& k : BRACKET_KEYS) {
      const uint32_t length = static_cast<uint32_t>(std::strlen(k.bracket));
      if (std::strncmp(p, k.bracket, length) != 0) continue;
      const int32_t key = binding_state.bound.action[k.action].keys[0];
      const int32_t engine_key = action_engine_key(k.action);
      if (key == 0 || key == engine_key) break;
      n += static_cast<uint32_t>(
          std::snprintf(translated + n, sizeof translated - n, "[%s]", key_display_name(key)));
      p += length;
      put = changed = true;
      break;
    }
    if (!put) translated[n++] = *p++;
  }
  if (!changed) return words;
  translated[n] = 0;
  return translated;
}

const char* front_end_subtitle(int32_t index, const char* text) {
  const int32_t l = front_end.language;
  if (index >= 0 && index < MAX_SCENE_TEXTS && front_end.texts.has[l][index]) {
    return front_end.texts.subtitle[l][index];
  }
  return text;
}

const char* level_title(int32_t language) {
  const LevelTexts& t = front_end.texts;
  if (t.title[language][0] != 0) return t.title[language];
  if (t.title[1 - language][0] != 0) return t.title[1 - language];
  return campaign.level_name[0] != 0 ? file_part(campaign.level_name) : "";
}

const char* key_display_name(int32_t vk) {
  switch (vk) {
    case 0:
      return "-";
    case 0xBA:
      return ";";
    case 0xDE:
      return "'";
    case 0xBC:
      return ",";
    case 0xBE:
      return ".";
    case 0xBF:
      return "/";
    case 0xDC:
      return "\\";
    case 0xC0:
      return "`";
    case 0xDB:
      return "[";
    case 0xDD:
      return "]";
    default: {
      const char* name = key_name_of(vk);
      return name != nullptr ? name : "?";
    }
  }
}

const char* pad_display_name(int32_t pad) {
  switch (pad - 1) {
    case PAD_BUTTON_DPAD_UP:
      return "D-UP";
    case PAD_BUTTON_DPAD_DOWN:
      return "D-DOWN";
    case PAD_BUTTON_DPAD_LEFT:
      return "D-LEFT";
    case PAD_BUTTON_DPAD_RIGHT:
      return "D-RIGHT";
    default:
      return pad_bind_name(pad);
  }
}
