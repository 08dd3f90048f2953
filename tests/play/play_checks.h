// What must hold after every frame of play, and a count of what the play reached. The
// checker keeps the state of the frame before and the level files of the shipped levels,
// decoded by murov-level's decoder, and knows from them what the level in play holds.
//
// The player's cell: the player stands in an open cell (empty, open door or portal). The
// one legal exception is a closed door: a door closed on the player standing in it (the
// use key toggles the door in front whatever stands in it, and the point in front can lie
// in the player's own cell), or a door the player had closed and that a scene's camera,
// which moves without collision tests, then passed into. The player walks out of such a
// cell as out of any other. A wall cell is never legal.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "murov_level/level_data.h"
#include "play/level_change.h"
#include "play/random_player.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "world/doors_portals.h"

namespace play {

// What a run reached; each counter names one kind of event.
struct Tally {
  uint64_t frames = 0, sessions = 0, quits = 0;
  uint64_t level_changes = 0, failed_loads = 0, portals_walked = 0, portals_used = 0;
  uint64_t portals_by_scene = 0, kills = 0, barrels = 0, deaths = 0, restarts = 0;
  uint64_t scenes_started = 0, scenes_skipped = 0, scenes_finished = 0;
  uint64_t knife = 0, pistol = 0, shotgun = 0, empty_pulls = 0, pickups = 0, switches = 0;
  uint64_t doors_opened = 0, doors_closed = 0, closed_on_player = 0, pauses = 0;
  uint64_t menu_digits[6] = {};
  uint64_t light_modes = 0, flashlights = 0, minimaps = 0, hud_toggles = 0, screenshots = 0;
  uint64_t unfocused_frames = 0;
  std::map<std::string, uint64_t> frames_in;

  struct Line {
    const char* name;
    uint64_t value;
  };
  // The events the brief of random play asks for, with their counts.
  std::vector<Line> events() const {
    return {{"level changes", level_changes},
            {"portals walked into", portals_walked},
            {"portals used", portals_used},
            {"portals by a scene", portals_by_scene},
            {"kills", kills},
            {"barrels exploded", barrels},
            {"deaths", deaths},
            {"restarts", restarts},
            {"scenes started", scenes_started},
            {"scenes skipped", scenes_skipped},
            {"scenes finished", scenes_finished},
            {"knife attacks", knife},
            {"pistol shots", pistol},
            {"shotgun shots", shotgun},
            {"empty pulls", empty_pulls},
            {"items picked up", pickups},
            {"switches toggled", switches},
            {"doors opened", doors_opened},
            {"doors closed", doors_closed},
            {"doors closed on the player", closed_on_player},
            {"pauses", pauses},
            {"menu 1 (resume)", menu_digits[1]},
            {"menu 2 (weapons)", menu_digits[2]},
            {"menu 3 (hud)", menu_digits[3]},
            {"menu 4 (restart)", menu_digits[4]},
            {"menu 5 (quit)", menu_digits[5]},
            {"light modes cycled", light_modes},
            {"flashlight toggles", flashlights},
            {"minimap toggles", minimaps},
            {"hud toggles", hud_toggles},
            {"screenshots", screenshots},
            {"frames out of focus", unfocused_frames},
            {"failed level loads", failed_loads}};
  }

  std::string report() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "random play: %llu frames in %llu sessions\n",
                  static_cast<unsigned long long>(frames),
                  static_cast<unsigned long long>(sessions));
    out += line;
    size_t reached = 0, kinds = 0;
    for (const Line& l : events()) {
      std::snprintf(line, sizeof line, "  %-28s %llu\n", l.name,
                    static_cast<unsigned long long>(l.value));
      out += line;
      if (std::strcmp(l.name, "failed level loads") == 0) continue;  // none expected
      ++kinds;
      reached += l.value != 0;
    }
    for (const auto& [level, n] : frames_in) {
      std::snprintf(line, sizeof line, "  frames in %-17s %llu\n", level.c_str(),
                    static_cast<unsigned long long>(n));
      out += line;
    }
    std::snprintf(line, sizeof line, "  reached %zu of %zu kinds of event\n", reached, kinds);
    return out + line;
  }
};

class PlayChecker {
 public:
  // levels: the decoded level files by name, as portals name them ("map.dat").
  PlayChecker(const std::map<std::string, LevelData>& levels, const std::string& start_level)
      : levels_(levels), start_level_(start_level) {}

  Tally tally;

  // After start-up: the start level is installed as its file holds it.
  std::string begin_session() {
    level_ = start_level_;
    save();
    cell_legal_closed_ = false;
    ++tally.sessions;
    return check_installed_level(true);
  }

  // After each frame; keys are the frame's keys. Returns "" or what broke.
  std::string after_frame(uint64_t keys) {
    ++tally.frames;
    ++tally.frames_in[level_];
    std::string fault = check_frame(keys);
    save();
    return fault;
  }

  const std::string& level() const { return level_; }

 private:
  struct Snapshot {
    WorldState world;
    Player player;
    PlayerStats stats;
    GameOptions options;
    LightState lights;
    SceneState scene;
    EntityState entities;
    InputState input;
  };

  const std::map<std::string, LevelData>& levels_;
  std::string start_level_;
  std::string level_;
  Snapshot prev_;
  bool cell_legal_closed_ = false;

  void save() {
    std::memcpy(&prev_.world, &world, sizeof world);
    prev_.player = player;
    prev_.stats = stats;
    prev_.options = options;
    std::memcpy(&prev_.lights, &lights, sizeof lights);
    std::memcpy(&prev_.scene, &scene, sizeof scene);
    prev_.entities = entity_states;
    prev_.input = input;
  }

  static std::string fault(const char* what, long long a = 0, long long b = 0) {
    char line[200];
    std::snprintf(line, sizeof line, "%s (%lld, %lld)", what, a, b);
    return line;
  }

  const LevelData& file() const { return levels_.at(level_); }

  // The level as its file holds it, just after it was installed.
  std::string check_installed_level(bool at_spawn) {
    if (levels_.count(level_) == 0) return "a level that is not shipped was installed: " + level_;
    const LevelData& f = file();
    if (std::memcmp(world.tiles, f.tiles.data(), MAP_CELLS) != 0) return "the new level's tiles";
    if (world.entity_count != static_cast<int32_t>(f.entities.size())) {
      return fault("the new level's entity count", world.entity_count,
                   static_cast<long long>(f.entities.size()));
    }
    for (size_t i = 0; i < f.entities.size(); ++i) {
      const EntityRecord& e = world.entities[i];
      const EntityRecord& g = f.entities[i];
      if (e.x != g.x || e.y != g.y || e.texture != g.texture || e.scale != g.scale ||
          e.behaviour != g.behaviour) {
        return fault("the new level's entity record", static_cast<long long>(i));
      }
    }
    if (at_spawn && (player.x != f.spawn_x * 64 + 32 || player.y != f.spawn_y * 64 + 32 ||
                     player.angle != f.spawn_angle)) {
      return fault("the player starts at the level's spawn", player.x, player.y);
    }
    return "";
  }

  static bool open_code(uint8_t code) {
    return code == TILE_EMPTY || code == TILE_DOOR_OPEN || code == TILE_PORTAL;
  }

  std::string check_frame(uint64_t keys) {
    const Snapshot& p = prev_;

    // A level change: the load behind the fade (in the frame the fade turns, which is the
    // frame of the portal itself when a scene has faded to black first), the load of a
    // portal without a fade, or the restart after death.
    bool changed = false;
    const bool loaded = portal_load_ran(p.world, world);
    if (loaded) {
      if (world.load_error_timer == LOAD_ERROR_FRAMES) {
        ++tally.failed_loads;
      } else {
        level_ = world.pending_level_name;
        changed = true;
        ++tally.level_changes;
        const std::string f = check_installed_level(false);
        if (!f.empty()) return f;
        if (player.x != world.pending_x * 64 + 32 || player.y != world.pending_y * 64 + 32 ||
            player.angle != world.pending_angle) {
          return fault("the player arrives at the portal's destination", player.x, player.y);
        }
      }
    }
    if (p.stats.dead != 0 && stats.dead == 0) {
      ++tally.restarts;
      level_ = start_level_;
      changed = true;
      const std::string f = check_installed_level(true);
      if (!f.empty()) return f;
      if (stats.health != 100 || stats.ammo != 50)
        return "a restart brings health 100, ammunition 50";
    }
    if (levels_.count(level_) == 0) return "the level in play is not a shipped level: " + level_;
    const LevelData& f = file();

    // Counts and tables that only a level change may change.
    if (!changed && (world.entity_count != p.world.entity_count ||
                     world.portal_count != p.world.portal_count)) {
      return fault("entity or portal count changed without a level change", world.entity_count,
                   world.portal_count);
    }
    if (world.entity_count != static_cast<int32_t>(f.entities.size()) ||
        world.portal_count != static_cast<int32_t>(f.portals.size())) {
      return fault("entity or portal count is not the level's", world.entity_count,
                   world.portal_count);
    }
    if (std::memcmp(world.portals, f.portals.data(), f.portals.size() * sizeof(PortalRecord)) !=
        0) {
      return "the portal table is not the level's";
    }
    for (int32_t c = 0; c < MAP_CELLS; ++c) {
      const uint8_t code = world.tiles[c], original = f.tiles[c];
      const bool door = original == TILE_DOOR_CLOSED || original == TILE_DOOR_OPEN;
      if (code != original && !(door && (code == TILE_DOOR_CLOSED || code == TILE_DOOR_OPEN))) {
        return fault("a tile other than a door changed", c, code);
      }
      if (!changed && p.world.tiles[c] != code) {
        ++(code == TILE_DOOR_OPEN ? tally.doors_opened : tally.doors_closed);
      }
    }

    // Where the player stands.
    if (static_cast<uint32_t>(player.x) >= 2048 || static_cast<uint32_t>(player.y) >= 2048) {
      return fault("the player left the map", player.x, player.y);
    }
    if (player.angle < 0 || player.angle > 511) return fault("player angle", player.angle);
    const int32_t cell = (player.y >> 6) * MAP_SIZE + (player.x >> 6);
    const int32_t prev_cell = (p.player.y >> 6) * MAP_SIZE + (p.player.x >> 6);
    const uint8_t code = world.tiles[cell];
    const bool scene_frame = p.scene.scene_playing != 0 || scene.scene_playing != 0;
    if (open_code(code)) {
      cell_legal_closed_ = false;
    } else if (code == TILE_DOOR_CLOSED && !changed) {
      const bool stays = cell == prev_cell;
      const bool closed_now = stays && p.world.tiles[cell] == TILE_DOOR_OPEN;
      if (closed_now) ++tally.closed_on_player;
      if (!(closed_now || (stays && cell_legal_closed_) || (scene_frame && !stays))) {
        return fault("the player entered a closed door", player.x, player.y);
      }
      cell_legal_closed_ = true;
    } else {
      return fault(
          scene_frame ? "a scene's camera put the player in a wall" : "the player stands in a wall",
          player.x, player.y);
    }

    // Statistics, options, input and light settings stay within their ranges.
    if (stats.max_health != 100 || stats.max_ammo != 99) return "max_health or max_ammo changed";
    if (stats.health < 0 || stats.health > stats.max_health) return fault("health", stats.health);
    if (stats.ammo < 0 || stats.ammo > stats.max_ammo) return fault("ammunition", stats.ammo);
    if ((stats.dead != 0) != (stats.health == 0))
      return fault("dead without health 0", stats.dead, stats.health);
    if (stats.weapon_cooldown < 0 || stats.weapon_cooldown > 22 || stats.muzzle_flash_timer < 0 ||
        stats.muzzle_flash_timer > 7 || stats.damage_flash_timer < 0 ||
        stats.damage_flash_timer > 8) {
      return "a combat timer out of its range";
    }
    if (options.current_weapon < -1 || options.current_weapon > 2)
      return fault("weapon", options.current_weapon);
    if (options.weapons_shown == 0 && options.current_weapon != -1)
      return "a weapon while weapons are off";
    if (input.paused != 0 && input.paused != 1) return fault("paused", input.paused);
    if (lights.light_mode < 0 || lights.light_mode > 2)
      return fault("light mode", lights.light_mode);
    if (lights.flashlight_on != 0 && lights.flashlight_on != 1) return "flashlight flag";
    for (int32_t s = 0; s < LIGHT_SLOTS; ++s) {
      const LightSource& l = lights.light_slots[s];
      const bool level_slot = s >= 1 && s <= static_cast<int32_t>(f.lights.size());
      if (s == 0 || (!level_slot && s < MUZZLE_FLASH_SLOT)) {
        if (l.flags != 0) return fault("a light in a slot that holds none", s);
        continue;
      }
      if (l.flags < 0 || l.flags > 7) return fault("light flags", s, l.flags);
      if (l.current_intensity < 0 || l.current_intensity > 255)
        return fault("light intensity", s, l.current_intensity);
      if (level_slot && (l.x != f.lights[s - 1].x || l.y != f.lights[s - 1].y ||
                         l.type != f.lights[s - 1].type || l.radius != f.lights[s - 1].radius)) {
        return fault("a level light moved or changed its kind", s);
      }
    }

    // Every index into a table stays inside it.
    if (world.entity_count < 0 || world.entity_count > MAX_ENTITIES) return "entity count capacity";
    if (world.portal_count < 0 || world.portal_count > MAX_PORTALS) return "portal count capacity";
    if (world.last_cell < -1 || world.last_cell >= MAP_CELLS)
      return fault("last cell", world.last_cell);
    if (world.transition_state < 0 || world.transition_state > 3 || world.transition_fade < 0 ||
        world.transition_fade > 16) {
      return fault("transition state", world.transition_state, world.transition_fade);
    }
    if (world.load_error_timer < 0 || world.load_error_timer > LOAD_ERROR_FRAMES)
      return "load error timer";
    // The next event keeps its place when a level change installs another scene (it is
    // read only while a scene plays, and a start sets it to 0), so only its capacity
    // holds for it then.
    if (scene.scene_event_count < 0 || scene.scene_event_count > MAX_SCENE_EVENTS ||
        scene.scene_text_count < 0 || scene.scene_text_count > MAX_SCENE_TEXTS ||
        scene.scene_next < 0 || scene.scene_next > MAX_SCENE_EVENTS ||
        (scene.scene_playing != 0 && scene.scene_next > scene.scene_event_count)) {
      return fault("scene table index", scene.scene_next, scene.scene_event_count);
    }
    if (scene.subtitle_index < -1 || scene.subtitle_index >= scene.scene_text_count) {
      return fault("subtitle index", scene.subtitle_index);
    }
    if (scene.fade_level < 0 || scene.fade_level > 16) return fault("scene fade", scene.fade_level);
    if (toast.toast_timer < 0 || std::memchr(toast.toast_text, 0, TOAST_TEXT_SIZE) == nullptr) {
      return "toast timer or text";
    }

    // Entities: records as the file holds them but for moving enemies and removals.
    for (int32_t i = 0; i < world.entity_count; ++i) {
      const EntityRecord& e = world.entities[i];
      const EntityRecord& g = f.entities[i];
      const int32_t kind = entity_states.kind[i];
      if (kind < KIND_DECORATION || kind > KIND_BARREL) return fault("entity kind", i, kind);
      if (e.scale != g.scale || e.behaviour != g.behaviour ||
          (e.texture != g.texture && e.texture != 0)) {
        return fault("an entity record changed", i);
      }
      if (!changed && p.world.entities[i].texture == 0 && e.texture != 0)
        return fault("a removed entity came back", i);
      if (kind != KIND_ENEMY && (e.x != g.x || e.y != g.y))
        return fault("an entity that is no enemy moved", i);
      if (static_cast<uint32_t>(e.x) >= 2048 || static_cast<uint32_t>(e.y) >= 2048)
        return fault("an entity left the map", i);
      const uint8_t ecode = world.tiles[(e.y >> 6) * MAP_SIZE + (e.x >> 6)];
      if (kind == KIND_ENEMY && !open_code(ecode) && ecode != TILE_DOOR_CLOSED) {
        return fault("an enemy stands in a wall", i, ecode);
      }
      if (changed) continue;
      const int32_t was = p.entities.state[i];
      const int32_t now = entity_states.state[i];
      if (kind == KIND_ENEMY && was != ENTITY_DYING && now == ENTITY_DYING) ++tally.kills;
      if (kind == KIND_BARREL && p.world.entities[i].texture != 0 && e.texture == 0)
        ++tally.barrels;
      if ((kind == KIND_DECORATION || kind == KIND_MEDKIT || kind == KIND_AMMO_PACK ||
           kind == KIND_KEY) &&
          p.world.entities[i].texture != 0 && e.texture == 0) {
        ++tally.pickups;
      }
      if (kind == KIND_SWITCH && was != now) ++tally.switches;
    }

    // What else happened in the frame.
    if (p.stats.dead == 0 && stats.dead != 0) ++tally.deaths;
    if (p.world.transition_state == TRANSITION_IDLE &&
        (world.transition_state != TRANSITION_IDLE || loaded)) {
      if (p.scene.scene_playing != 0) {
        ++tally.portals_by_scene;
      } else if (keys & (bit(K_E) | bit(K_SPACE))) {
        ++tally.portals_used;
      } else {
        ++tally.portals_walked;
      }
    }
    if (p.scene.scene_playing == 0 && scene.scene_playing != 0) ++tally.scenes_started;
    if (p.scene.scene_playing != 0 && scene.scene_playing == 0 &&
        world.transition_state == TRANSITION_IDLE) {
      ++((keys & bit(K_TAB)) ? tally.scenes_skipped : tally.scenes_finished);
    }
    if (stats.weapon_cooldown > p.stats.weapon_cooldown && !changed) {
      if (stats.weapon_cooldown == 8) ++tally.knife;
      if (stats.weapon_cooldown == 12)
        ++(stats.ammo < p.stats.ammo ? tally.pistol : tally.empty_pulls);
      if (stats.weapon_cooldown == 22) ++tally.shotgun;
    }
    if (p.input.paused == 0 && input.paused != 0) ++tally.pauses;
    if (p.input.paused != 0) {
      for (int32_t d = 1; d <= 5; ++d) {
        if ((keys & bit(static_cast<Key>(K_1 + d - 1))) && !(p.input.latch_menu)) {
          ++tally.menu_digits[d];
          break;
        }
      }
    }
    if (!changed && lights.light_mode != p.lights.light_mode) ++tally.light_modes;
    if (!changed && lights.flashlight_on != p.lights.flashlight_on) ++tally.flashlights;
    if (input.minimap_on != p.input.minimap_on) ++tally.minimaps;
    if (options.hud_debug != p.options.hud_debug) ++tally.hud_toggles;
    if ((keys & bit(K_F12)) && !(p.input.latch_screenshot)) ++tally.screenshots;
    if (keys & bit(K_NOFOCUS)) ++tally.unfocused_frames;
    return "";
  }
};

}  // namespace play
