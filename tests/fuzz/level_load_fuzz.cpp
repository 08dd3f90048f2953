// load_level on arbitrary file bytes. Before each input the engine holds a level in play
// (a loaded level, the player moved, a door opened, an enemy hit, the light clock
// running). Afterwards either every byte of the world, player, statistics, options,
// light, scene, entity, input, toast, shading and sprite state is as before, or the load
// succeeded and the state is exactly what the file holds: worked out here from
// murov-level's own decoder of the bytes (not the loader's) and the install rules, with
// everything outside the level untouched, and the entity states that the callers then
// build decoded here from the records. An accepted level must also keep the level rules
// that the rest of the game relies on, and the loader's in-memory check must give the
// same verdict as the load from the file.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gameplay/entities.h"
#include "hud/toast.h"
#include "level/level_file.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "murov_level/level_data.h"
#include "render/sprites.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"

namespace {

struct EngineState {
  WorldState world;
  Player player;
  PlayerStats stats;
  GameOptions options;
  LightState lights;
  SceneState scene;
  EntityState entities;
  InputState input;
  ToastState toast;
  ShadeState shade;
  SpriteState sprites;
};

EngineState before;
std::string input_path;

void save(EngineState& s) {
  std::memcpy(&s.world, &world, sizeof world);
  std::memcpy(&s.player, &player, sizeof player);
  std::memcpy(&s.stats, &stats, sizeof stats);
  std::memcpy(&s.options, &options, sizeof options);
  std::memcpy(&s.lights, &lights, sizeof lights);
  std::memcpy(&s.scene, &scene, sizeof scene);
  std::memcpy(&s.entities, &entity_states, sizeof entity_states);
  std::memcpy(&s.input, &input, sizeof input);
  std::memcpy(&s.toast, &toast, sizeof toast);
  std::memcpy(&s.shade, &shading, sizeof shading);
  std::memcpy(&s.sprites, &sprite_state, sizeof sprite_state);
}

void restore(const EngineState& s) {
  std::memcpy(&world, &s.world, sizeof world);
  std::memcpy(&player, &s.player, sizeof player);
  std::memcpy(&stats, &s.stats, sizeof stats);
  std::memcpy(&options, &s.options, sizeof options);
  std::memcpy(&lights, &s.lights, sizeof lights);
  std::memcpy(&scene, &s.scene, sizeof scene);
  std::memcpy(&entity_states, &s.entities, sizeof entity_states);
  std::memcpy(&input, &s.input, sizeof input);
  std::memcpy(&toast, &s.toast, sizeof toast);
  std::memcpy(&shading, &s.shade, sizeof shading);
  std::memcpy(&sprite_state, &s.sprites, sizeof sprite_state);
}

template <typename T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The level in play before every input: a version-5 level with a portal, a scene and a
// light, then a few frames' worth of changes.
void set_up_level_in_play() {
  reset_engine_for_test();
  LevelBuilder level;
  level.spawn_x = 4;
  level.spawn_y = 5;
  level.spawn_angle = 200;
  level.scene_flags = 1;
  for (int i = 0; i < 32; ++i) level.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  level.tile(9, 9, TILE_PORTAL).portal(9, 9, "next.dat", 3, 3, 64, 1);
  level.tile(6, 6, TILE_DOOR_CLOSED).entity(300, 400, 11, 0x10000, 0x0203);
  level.text("hello").event(0, 4, 0, 30).event(40, 0);
  level.light(500, 600, 200, 180, 1, 0, 0x80FF80);
  const std::string bytes = level.bytes();
  fuzz_write_file("start.dat", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  FUZZ_CHECK(load_level((fuzz_scratch_dir() + "/start.dat").c_str(), -1, -1, 0) == 1,
             "the level in play loads");
  init_entity_states();
  entity_states.health[0] = 30;  // the enemy was hit
  entity_states.state[0] = ENTITY_CHASING;
  player.x += 7;
  player.angle = 300;
  world.tiles[6 * 32 + 6] = TILE_DOOR_OPEN;
  world.load_error_timer = 12;
  std::strcpy(world.level_path, "start.dat");
  lights.light_clock = 77;
  stats.health = 42;
  stats.ammo = 7;
  options.hud_debug = 1;
  input.minimap_on = 0;
  toast.toast_timer = 30;
  save(before);
}

// The state a successful load of `level` must leave, from the state before.
EngineState expected_after(const LevelData& level) {
  EngineState e;
  std::memcpy(&e, &before, sizeof e);
  const uint32_t v = level.version;

  std::memcpy(e.world.tiles, level.tiles.data(), sizeof e.world.tiles);
  std::memset(e.world.entities, 0, sizeof e.world.entities);
  for (size_t i = 0; i < level.entities.size(); ++i) {
    e.world.entities[i] = level.entities[i];
    if (v == 1) {  // Fixed16 map units in version 1
      e.world.entities[i].x = level.entities[i].x >> 16;
      e.world.entities[i].y = level.entities[i].y >> 16;
    }
  }
  e.world.entity_count = static_cast<int32_t>(level.entities.size());
  std::memset(e.world.portals, 0, sizeof e.world.portals);
  const size_t portals = v >= 2 ? level.portals.size() : 0;
  for (size_t i = 0; i < portals; ++i) e.world.portals[i] = level.portals[i];
  e.world.portal_count = static_cast<int32_t>(portals);
  e.world.ceiling_color = static_cast<int32_t>(level.ceiling_color & 0xFFFFFF);
  e.world.floor_color = static_cast<int32_t>(level.floor_color & 0xFFFFFF);
  e.world.last_cell = level.spawn_y * 32 + level.spawn_x;
  e.world.load_error_timer = 0;

  e.player.x = level.spawn_x * 64 + 32;
  e.player.y = level.spawn_y * 64 + 32;
  e.player.angle = level.spawn_angle;

  // The scene is stopped, then the level's script installed.
  std::memset(e.scene.scene_events, 0, sizeof e.scene.scene_events);
  std::memset(e.scene.scene_texts, 0, sizeof e.scene.scene_texts);
  const bool has_scene = v >= 4;
  if (has_scene) {
    for (size_t i = 0; i < level.events.size(); ++i) e.scene.scene_events[i] = level.events[i];
    for (size_t i = 0; i < level.texts.size(); ++i) e.scene.scene_texts[i] = level.texts[i];
  }
  e.scene.scene_event_count = has_scene ? static_cast<int32_t>(level.events.size()) : 0;
  e.scene.scene_text_count = has_scene ? static_cast<int32_t>(level.texts.size()) : 0;
  e.scene.scene_flags = has_scene ? level.scene_flags : 0;
  e.scene.scene_pending = e.scene.scene_flags & 1;
  e.scene.scene_playing = 0;
  e.scene.subtitle_index = -1;
  e.scene.subtitle_end = 0;
  e.scene.fade_level = 0;
  e.scene.scene_wait = 0;
  e.scene.camera_move.duration = 0;
  e.scene.camera_turn.duration = 0;
  e.scene.fade_ramp.duration = 0;

  // The light state is reset, then the level's light data installed; a file before
  // version 5 brings the defaults, no light sources and a flat Lightmap.
  LightConfig config = {0, 40, 1, 384, 240, 45, 1, 0};
  if (v == 5) config = level.light_config;
  e.lights.light_mode = static_cast<int32_t>(config.light_mode);
  e.lights.ambient_level = static_cast<int32_t>(config.ambient_level);
  e.lights.flashlight_on = static_cast<int32_t>(config.flashlight_on);
  e.lights.flashlight_range = static_cast<int32_t>(config.flashlight_range);
  e.lights.flashlight_intensity = static_cast<int32_t>(config.flashlight_intensity);
  e.lights.flashlight_cone = static_cast<int32_t>(config.flashlight_cone);
  e.lights.light_clock = 0;
  std::memset(e.lights.light_slots, 0, sizeof e.lights.light_slots);
  for (uint32_t cell = 0; cell < 1024; ++cell) {
    e.lights.lightmap[cell] = v == 5 ? level.lightmap[cell] : LIGHTMAP_DEFAULT;
  }
  if (v == 5) {
    for (size_t i = 0; i < level.lights.size(); ++i) e.lights.light_slots[1 + i] = level.lights[i];
  }
  return e;
}

// The entity states the caller's init_entity_states builds from the installed records:
// defaults, then each behaviour word's bytes (kind; health, speed and sight range where
// not 0), or for a word of 0 the kind of the texture slot.
EntityState expected_entity_states() {
  EntityState e;
  for (int32_t i = 0; i < MAX_ENTITIES; ++i) {
    e.kind[i] = 0;
    e.health[i] = 100;
    e.state[i] = 0;
    e.timer[i] = 0;
    e.speed[i] = 2;
    e.sight_range[i] = 384;
  }
  for (int32_t i = 0; i < world.entity_count; ++i) {
    const uint32_t word = world.entities[i].behaviour;
    if (word == 0) {
      e.kind[i] = kind_of_texture(world.entities[i].texture);
      continue;
    }
    e.kind[i] = static_cast<int32_t>(word & 0xFF);
    if ((word >> 8 & 0xFF) != 0) e.health[i] = static_cast<int32_t>(word >> 8 & 0xFF);
    if ((word >> 16 & 0xFF) != 0) e.speed[i] = static_cast<int32_t>(word >> 16 & 0xFF);
    if ((word >> 24) != 0) e.sight_range[i] = static_cast<int32_t>(word >> 24) * 64;
  }
  return e;
}

bool open_code(uint8_t code) { return code == 0 || code == 6 || code == 10; }

// What the rest of the game relies on in a level that was let in.
void check_level_rules() {
  for (uint8_t code : world.tiles) FUZZ_CHECK(code <= 15, "tile codes are at most 15");
  FUZZ_CHECK(world.entity_count >= 0 && world.entity_count <= MAX_ENTITIES, "entity count");
  FUZZ_CHECK(world.portal_count >= 0 && world.portal_count <= MAX_PORTALS, "portal count");
  FUZZ_CHECK(open_code(world.tiles[world.last_cell]), "the player starts in an open cell");
  for (int32_t i = 0; i < world.entity_count; ++i) {
    const EntityRecord& e = world.entities[i];
    FUZZ_CHECK(e.x >= 0 && e.x < 2048 && e.y >= 0 && e.y < 2048, "entities stand on the map");
    FUZZ_CHECK(e.texture < 16 && e.scale >= 0 && e.scale <= 0x100000, "entity texture, scale");
  }
  for (int32_t i = 0; i < world.portal_count; ++i) {
    const PortalRecord& p = world.portals[i];
    FUZZ_CHECK(p.cell_x < 32 && p.cell_y < 32 && p.dest_x < 32 && p.dest_y < 32 &&
                   p.dest_angle <= 511 && p.fade <= 1,
               "portal fields in range");
    FUZZ_CHECK(open_code(world.tiles[p.cell_y * 32 + p.cell_x]), "portals sit on open cells");
    FUZZ_CHECK(std::memchr(p.level_name, 0, PORTAL_NAME_SIZE) != nullptr,
               "portal names end within their field");
  }
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    if (world.tiles[cell] != TILE_PORTAL) continue;
    bool covered = false;
    for (int32_t i = 0; i < world.portal_count; ++i) {
      covered = covered || world.portals[i].cell_y * 32 + world.portals[i].cell_x == cell;
    }
    FUZZ_CHECK(covered, "every portal tile has its portal");
  }
  FUZZ_CHECK(scene.scene_event_count >= 0 && scene.scene_event_count <= MAX_SCENE_EVENTS &&
                 scene.scene_text_count >= 0 && scene.scene_text_count <= MAX_SCENE_TEXTS,
             "scene counts");
}

// Valid levels of every version, for the second reading of each input.
std::vector<std::string> valid_levels;

void build_valid_levels() {
  for (uint16_t version = 1; version <= 5; ++version) {
    LevelBuilder b;
    b.version = version;
    b.spawn_x = 3;
    b.spawn_y = 4;
    b.spawn_angle = 100;
    b.ceiling_color = 0x102030;
    b.floor_color = 0x405060;
    for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 2).tile(31, i, 3);
    b.tile(6, 6, TILE_DOOR_OPEN).tile(7, 6, TILE_GLASS).tile(8, 6, TILE_DOOR_CLOSED);
    b.entity(version == 1 ? 200 << 16 : 200, version == 1 ? 300 << 16 : 300, 12, 0x8000, 0x0104)
        .entity(version == 1 ? 1000 << 16 : 1000, version == 1 ? 64 << 16 : 64, 11);
    if (version >= 2) {
      b.tile(9, 9, TILE_PORTAL).portal(9, 9, "next.dat", 3, 3, 64, 1).portal(6, 6, "b.dat", 1, 1);
    }
    if (version >= 4) {
      b.scene_flags = 1;
      b.text("line one\nline two").text("bell.wav");
      b.event(0, 4, 0, 30)
          .event(0, 6, 1, 0, 0, 1)
          .event(5, 2, 200, 300, 10)
          .event(20, 3, 256, 20)
          .event(45, 7, 8, 10)
          .event(60, 8, 1)
          .event(61, 0);
    }
    if (version == 5) {
      b.light(500, 600, 200, 180, 1, 0, 0x80FF80).light(100, 100, 64, 255, 4, 7, 0xFF0000);
      b.light_config.light_mode = 1;
      for (size_t cell = 0; cell < 1024; ++cell) b.lightmap[cell] = (cell * 0x010203) & 0xFFFFFF;
    }
    valid_levels.push_back(b.bytes());
  }
}

// Loads one file and checks every promise for it.
void check_load(const uint8_t* data, size_t size) {
  restore(before);
  fuzz_write_file("input.dat", data, size);
  const int loaded = load_level(input_path.c_str(), -1, -1, 0);
  FUZZ_CHECK(loaded == 0 || loaded == 1, "load_level answers 1 or 0");

  EngineState after;
  save(after);
  EngineState expected;
  if (loaded) {
    LevelData level;
    std::string error;
    FUZZ_CHECK(decode_level(data, size, level, error), "an accepted file is a level file");
    expected = expected_after(level);
    check_level_rules();
  } else {
    std::memcpy(&expected, &before, sizeof expected);
  }
  FUZZ_CHECK(same(after.world, expected.world), "the world state");
  FUZZ_CHECK(same(after.player, expected.player), "the player");
  FUZZ_CHECK(same(after.lights, expected.lights), "the light state");
  FUZZ_CHECK(same(after.scene, expected.scene), "the scene state");
  FUZZ_CHECK(same(after.stats, before.stats) && same(after.options, before.options) &&
                 same(after.input, before.input) && same(after.toast, before.toast) &&
                 same(after.shade, before.shade) && same(after.sprites, before.sprites),
             "statistics, options, input, toast, shading and sprites never change");
  // The load leaves the entity states to its callers, which rebuild them after a success.
  FUZZ_CHECK(same(after.entities, before.entities), "the load keeps the entity states");
  if (loaded) {
    init_entity_states();
    const EntityState entities = expected_entity_states();
    FUZZ_CHECK(same(entity_states, entities), "the entity states of the new level");
  }

  const int checked = check_level_bytes(data, static_cast<uint32_t>(size), nullptr);
  FUZZ_CHECK(checked == loaded, "the check of the bytes in memory agrees with the load");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  input_path = fuzz_scratch_dir() + "/input.dat";
  set_up_level_in_play();
  build_valid_levels();
  return 0;
}

// Each input is read twice: as the file itself, and as byte edits of a valid level (the
// first byte picks the level, then every three bytes are an offset and a value; offsets
// with the top bit set fall in the header), which keeps many files loadable, so that the
// install is checked about as often as the refusals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_load(data, size);
  if (size == 0) return 0;
  std::string edited = valid_levels[data[0] % valid_levels.size()];
  for (size_t at = 1; at + 3 <= size; at += 3) {
    const size_t offset = (data[at + 1] & 0x80) != 0
                              ? data[at] % LEVEL_HEADER_SIZE
                              : static_cast<size_t>(data[at] | data[at + 1] << 8) % edited.size();
    edited[offset] = static_cast<char>(data[at + 2]);
  }
  check_load(reinterpret_cast<const uint8_t*>(edited.data()), edited.size());
  return 0;
}
