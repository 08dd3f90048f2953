// The world state: TileMap, Player, entity and portal tables, level variables, player
// statistics and game options. Fixed-size static storage with its process-start values
// as member initialisers, so `world = WorldState{};` and friends restore a fresh process.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t MAP_SIZE = 32;  // cells per side
constexpr int32_t MAP_CELLS = MAP_SIZE * MAP_SIZE;
constexpr int32_t CELL_SIZE = 64;  // map units per cell
constexpr int32_t MAP_UNITS = MAP_SIZE * CELL_SIZE;  // positions are 0..MAP_UNITS - 1
constexpr int32_t MAX_ENTITIES = 32;
constexpr int32_t MAX_PORTALS = 16;
constexpr uint32_t LEVEL_PATH_SIZE = 260;
constexpr uint32_t PORTAL_NAME_SIZE = 32;

constexpr uint32_t TILE_CODE_COUNT = 16;  // tile codes are 0..15

// The colours of a world before any level, of the built-in default level, and of a level
// source that names none.
constexpr int32_t DEFAULT_CEILING_COLOR = 0x383838;
constexpr int32_t DEFAULT_FLOOR_COLOR = 0x222222;

enum TileCode : uint8_t {
  TILE_EMPTY = 0,
  TILE_DOOR_CLOSED = 5,
  TILE_DOOR_OPEN = 6,
  TILE_GLASS = 8,
  TILE_PORTAL = 10,
};

// world.transition_state: the steps of a level change.
enum TransitionState : int32_t {
  TRANSITION_IDLE = 0,
  TRANSITION_FADING_OUT = 1,
  TRANSITION_LOADING = 2,
  TRANSITION_FADING_IN = 3,
};

struct Player {
  int32_t x = 160;
  int32_t y = 160;
  int32_t angle = 0;
  int32_t walk_speed = 3;
  int32_t run_speed = 6;
  int32_t turn_speed = 4;
  int32_t collision_radius = 16;
};

// 24 bytes, the same layout in memory and in the level file.
struct EntityRecord {
  int32_t x;
  int32_t y;
  uint32_t texture;    // 0: removed, neither updated, hit nor drawn
  int32_t scale;       // Fixed16, at most ENTITY_SCALE_MAX; 0 is drawn as 1.0
  uint32_t distance2;  // rewritten by the sprite pass every frame
  uint32_t behaviour;  // kind, health, speed, sight range in four bytes
};
static_assert(sizeof(EntityRecord) == 24);
constexpr int32_t ENTITY_SCALE_MAX = 0x100000;  // 16.0

// 42 bytes, packed, the same layout in memory and in the level file.
#pragma pack(push, 1)
struct PortalRecord {
  uint8_t cell_x;
  uint8_t cell_y;
  char level_name[PORTAL_NAME_SIZE];
  uint16_t dest_x;
  uint16_t dest_y;
  uint16_t dest_angle;
  uint8_t fade;
  uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(PortalRecord) == 42);
static_assert(offsetof(PortalRecord, level_name) == 2 && offsetof(PortalRecord, dest_x) == 34 &&
              offsetof(PortalRecord, dest_angle) == 38 && offsetof(PortalRecord, fade) == 40);

// The level part of the world and the shell-wide level variables.
struct WorldState {
  uint8_t tiles[MAP_CELLS] = {};
  EntityRecord entities[MAX_ENTITIES] = {};
  int32_t entity_count = 0;
  PortalRecord portals[MAX_PORTALS] = {};
  int32_t portal_count = 0;
  int32_t ceiling_color = DEFAULT_CEILING_COLOR;
  int32_t floor_color = DEFAULT_FLOOR_COLOR;
  int32_t last_cell = -1;
  int32_t load_error_timer = 0;
  int32_t transition_state = TRANSITION_IDLE;
  int32_t transition_fade = 0;
  char pending_level_name[PORTAL_NAME_SIZE] = {};
  int32_t pending_x = 0;
  int32_t pending_y = 0;
  int32_t pending_angle = 0;
  int32_t movement_blocked = 0;
  char level_path[LEVEL_PATH_SIZE] = {};
};

struct PlayerStats {
  int32_t health = 100;
  int32_t max_health = 100;
  int32_t ammo = 50;
  int32_t max_ammo = 99;
  int32_t score = 0;
  int32_t keys = 0;
  int32_t weapon_cooldown = 0;
  int32_t muzzle_flash_timer = 0;
  int32_t damage_flash_timer = 0;
  int32_t dead = 0;
};

struct GameOptions {
  int32_t weapons_enabled = 1;
  int32_t hud_debug = 0;
  int32_t weapons_shown = 1;
  int32_t crosshair_on = 1;
  int32_t current_weapon = 1;  // -1 none, 0 knife, 1 pistol, 2 shotgun
  // The game from the title chooses it: DIFFICULTY_NORMAL is the engine's own numbers, and
  // the engine alone never plays another.
  int32_t difficulty = 1;
};

enum Difficulty : int32_t {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
  DIFFICULTY_COUNT = 3,
};

// The player's settings that change how a frame looks and nothing in the world. They are
// kept in the settings file, not in a save game.
struct ViewSettings {
  int32_t fewer_flashes = 0;  // 1: the damage flash and the muzzle flash's brightening at a quarter
  // The game from the title draws its own death menu in place of the death box, and the
  // weapon view from pictures (hud/weapon_pictures.h) in place of rectangles.
  int32_t death_box = 1;
  int32_t weapon_pictures = 0;
  // A toast that would cover the minimap's box is drawn below it instead.
  int32_t toast_clear_of_minimap = 0;
};

extern WorldState world;
extern Player player;
extern PlayerStats stats;
extern GameOptions options;
extern ViewSettings view_settings;
