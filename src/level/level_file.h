// The level file: its layout, the checks every field must pass, and the loader that
// installs a level only after the whole file has passed them.
//
// A load runs in two stages. The check stage reads the file (or takes a byte buffer),
// checks every field in a fixed order and stages the decoded level in `level_staging`;
// it stops at the first failing check and describes it in a LevelCheckResult. Nothing
// live changes in that stage. The install stage then copies the staged level into the
// world, scene and light state in one step. `load_level` is the two stages together;
// tools call the check stage alone (`check_level_file`, `check_level_bytes`), so they
// run exactly the loader's own checks.
#pragma once

#include <cstdint>

#include "level/level_layout.h"
#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

// The default level file, and the folder relative names resolve under.
constexpr const char* DEFAULT_LEVEL_FILE = "assets\\map.dat";
constexpr const char* LEVEL_FOLDER_PREFIX = "assets\\";
// The longest resolved path that is opened.
constexpr uint32_t LEVEL_PATH_MAX_CHARS = 258;

// --- Staging -------------------------------------------------------------------------

// The level as decoded by the last check stage. Counts are the effective ones (0 for the
// sections a version lacks); every table beyond its count is zero. After a failed check
// the tables hold whatever had been decoded up to it. Read by nothing during play.
struct LevelStaging {
  uint32_t version = 0;
  uint32_t spawn_x = 0;
  uint32_t spawn_y = 0;
  uint32_t spawn_angle = 0;
  uint32_t ceiling_color = 0;  // as stored; the install clears the top byte
  uint32_t floor_color = 0;
  uint32_t entity_count = 0;
  uint32_t portal_count = 0;
  uint32_t scene_event_count = 0;
  uint32_t scene_text_count = 0;
  uint32_t scene_flags = 0;
  uint32_t light_count = 0;
  uint8_t tiles[MAP_CELLS] = {};
  EntityRecord entities[MAX_ENTITIES] = {};  // x and y already in map units
  PortalRecord portals[MAX_PORTALS] = {};
  SceneEvent scene_events[MAX_SCENE_EVENTS] = {};
  SceneText scene_texts[MAX_SCENE_TEXTS] = {};
  LightConfig light_config = {};
  LightSource light_sources[MAX_LEVEL_LIGHTS] = {};
  uint32_t lightmap[MAP_CELLS] = {};
  // Where the level starts when installed: the start cell and angle that passed.
  int32_t start_column = 0;
  int32_t start_row = 0;
  int32_t start_angle = 0;
  // 1 only after every check of the latest attempt passed; install refuses otherwise.
  int32_t checks_passed = 0;
};

extern LevelStaging level_staging;

// --- Check results -------------------------------------------------------------------

// Every check, in the order a load applies them. LEVEL_CHECK_OK means all passed.
enum LevelCheck : int32_t {
  LEVEL_CHECK_OK = 0,
  // Path and file.
  LEVEL_CHECK_PATH_LENGTH,
  LEVEL_CHECK_OPEN,
  LEVEL_CHECK_HEADER_READ,
  // Header.
  LEVEL_CHECK_MAGIC,
  LEVEL_CHECK_VERSION,
  LEVEL_CHECK_WIDTH,
  LEVEL_CHECK_HEIGHT,
  LEVEL_CHECK_SPAWN_X,
  LEVEL_CHECK_SPAWN_Y,
  LEVEL_CHECK_SPAWN_ANGLE,
  LEVEL_CHECK_ENTITY_COUNT,
  LEVEL_CHECK_PORTAL_COUNT,
  LEVEL_CHECK_SCENE_EVENT_COUNT,
  LEVEL_CHECK_SCENE_TEXT_COUNT,
  LEVEL_CHECK_HEADER_RESERVED,
  LEVEL_CHECK_LIGHT_COUNT,
  LEVEL_CHECK_FILE_SIZE,
  LEVEL_CHECK_SECTION_READ,
  // Light configuration, light sources, Lightmap.
  LEVEL_CHECK_LIGHT_MODE,
  LEVEL_CHECK_AMBIENT_LEVEL,
  LEVEL_CHECK_FLASHLIGHT_ON,
  LEVEL_CHECK_FLASHLIGHT_RANGE,
  LEVEL_CHECK_FLASHLIGHT_INTENSITY,
  LEVEL_CHECK_FLASHLIGHT_CONE,
  LEVEL_CHECK_LIGHT_MARKER,
  LEVEL_CHECK_LIGHT_RESERVED,
  LEVEL_CHECK_LIGHT_TABLE_COUNT,
  LEVEL_CHECK_LIGHT_X,
  LEVEL_CHECK_LIGHT_Y,
  LEVEL_CHECK_LIGHT_RADIUS,
  LEVEL_CHECK_LIGHT_INTENSITY,
  LEVEL_CHECK_LIGHT_CURRENT_INTENSITY,
  LEVEL_CHECK_LIGHT_TYPE,
  LEVEL_CHECK_LIGHT_FLAGS,
  LEVEL_CHECK_LIGHT_COLOR,
  LEVEL_CHECK_LIGHTMAP_ENTRY,
  // Scene.
  LEVEL_CHECK_SCENE_EVENT_LIMIT,
  LEVEL_CHECK_SCENE_TEXT_LIMIT,
  LEVEL_CHECK_SCENE_FLAGS,
  LEVEL_CHECK_TEXT_UNTERMINATED,
  LEVEL_CHECK_TEXT_BYTE,
  LEVEL_CHECK_EVENT_TIME_ORDER,
  LEVEL_CHECK_EVENT_TYPE,
  LEVEL_CHECK_EVENT_FLAGS,
  LEVEL_CHECK_END_NOT_LAST,
  LEVEL_CHECK_WAIT_FRAMES,
  LEVEL_CHECK_MOVE_X,
  LEVEL_CHECK_MOVE_Y,
  LEVEL_CHECK_MOVE_TILE,
  LEVEL_CHECK_MOVE_FRAMES,
  LEVEL_CHECK_TURN_ANGLE,
  LEVEL_CHECK_TURN_FRAMES,
  LEVEL_CHECK_SUBTITLE_TEXT,
  LEVEL_CHECK_SUBTITLE_FRAMES,
  LEVEL_CHECK_SOUND_TEXT,
  LEVEL_CHECK_SOUND_NAME,
  LEVEL_CHECK_FADE_LEVEL,
  LEVEL_CHECK_FADE_FRAMES,
  LEVEL_CHECK_PORTAL_INDEX,
  LEVEL_CHECK_EVENT_END_TIME,
  LEVEL_CHECK_LAST_NOT_END,
  // TileMap.
  LEVEL_CHECK_TILE_CODE,
  // Entities.
  LEVEL_CHECK_ENTITY_X,
  LEVEL_CHECK_ENTITY_Y,
  LEVEL_CHECK_ENTITY_TEXTURE,
  LEVEL_CHECK_ENTITY_SCALE,
  // Portals.
  LEVEL_CHECK_PORTAL_CELL_X,
  LEVEL_CHECK_PORTAL_CELL_Y,
  LEVEL_CHECK_PORTAL_DEST_X,
  LEVEL_CHECK_PORTAL_DEST_Y,
  LEVEL_CHECK_PORTAL_DEST_ANGLE,
  LEVEL_CHECK_PORTAL_FADE,
  LEVEL_CHECK_PORTAL_NAME,
  LEVEL_CHECK_PORTAL_TILE,
  LEVEL_CHECK_PORTAL_SHARED_CELL,
  LEVEL_CHECK_PORTAL_CELL_UNCOVERED,
  // Start position.
  LEVEL_CHECK_START_COLUMN,
  LEVEL_CHECK_START_ROW,
  LEVEL_CHECK_START_ANGLE,
  LEVEL_CHECK_START_TILE,
  LEVEL_CHECK_COUNT
};

// The words for a check: where it looks, a short stable name, and the rule it enforces.
struct LevelCheckInfo {
  const char* section;  // "path", "file", "header", "light config", "light", "lightmap",
                        // "scene", "scene text", "scene event", "tiles", "entity",
                        // "portal" or "start"
  const char* name;     // e.g. "header.version", "portal.level_name"
  const char* rule;     // e.g. "version must be 1..5"
};

// The words for any LevelCheck value (out-of-range values get a placeholder).
const LevelCheckInfo& level_check_info(int32_t check);

// The outcome of a check stage.
//   check   LEVEL_CHECK_OK, or the first check that failed.
//   record  index of the offending record within its section: entity, portal, scene
//           event, scene text and light number from 0 in file order; for "tiles",
//           "lightmap" and the uncovered-portal check the cell index row * 32 + column;
//           -1 for checks on the header, the file or the whole scene.
//   value   the offending value as an unsigned 32-bit number (a signed field shows its
//           two's complement, so -1 is 0xFFFFFFFF). Per check: the field itself; for
//           "magic" the four bytes as a little-endian word; for "file.size" the actual
//           size (expected_size holds the formula's); for reads the bytes delivered; for
//           "path.length" the characters of the name as given; for a portal name or
//           a sound name the characters before the NUL (the field size when there is
//           none); for the event end time the time plus the duration; for a shared
//           portal cell the index of the earlier portal on that cell; for the start
//           cell and portal cells the tile code found; 0 where nothing better exists.
//   expected_size  the size formula of the header, once the header has passed.
//   info    level_check_info(check), for printing; set by check_level_bytes and
//           check_level_file (also on success), left as it was by check_lights and
//           check_scene when they pass.
struct LevelCheckResult {
  int32_t check = LEVEL_CHECK_OK;
  int32_t record = -1;
  uint32_t value = 0;
  uint32_t expected_size = 0;
  const LevelCheckInfo* info = nullptr;
};

// Records a failure in result (which may be null) and returns 0, for `return fail(...)`.
int fail_level_check(LevelCheckResult* result, int32_t check, int32_t record, uint32_t value);

// One line for people: "portal 3: portal.dest_x: dest_x must be below 32 (value 40)",
// or "ok". Always zero-terminated within size bytes.
void format_level_check(const LevelCheckResult& result, char* out, uint32_t size);

// --- Check stage ---------------------------------------------------------------------

// Builds the path a level name opens into out (260 bytes): null or empty names the
// default level; a name with a drive ("X:...") or a leading '\' or '/' is kept, as is
// one that starts with "assets" in any letter case followed by '\' or '/'; every other
// name gets the "assets\" prefix. Returns the resolved length, or 0 (out empty) when it
// would exceed LEVEL_PATH_MAX_CHARS. Separators stay as written; the file layer maps '\'.
uint32_t resolve_level_path(const char* name, char* out);

// Checks a whole level file held in memory, exactly as load_level checks the file it
// reads, and stages it. start_x, start_y and start_angle are load_level's x, y and
// angle: start_x = -1 starts at the header's spawn, anything else at that column, row
// and angle. Returns 1 when every check passed, else 0 with result (may be null) naming
// the first failure. Changes nothing but level_staging.
int check_level_bytes(const uint8_t* data, uint32_t size, int32_t start_x, int32_t start_y,
                      int32_t start_angle, LevelCheckResult* result);

// The same with the header's spawn as the start, as for a start level.
int check_level_bytes(const uint8_t* data, uint32_t size, LevelCheckResult* result);

// Resolves name, reads the file section by section (each read must deliver every byte
// asked for) and checks and stages it: everything load_level does before installing.
int check_level_file(const char* name, int32_t start_x, int32_t start_y, int32_t start_angle,
                     LevelCheckResult* result);

// The first of the entity checks (x, y, texture, scale) a decoded entity (x and y in map
// units) fails, or LEVEL_CHECK_OK.
int32_t check_entity_record(const EntityRecord& e);

// The light record, count and sources with the rules of a stored level; reports the
// first failure. validate_lights is this without the report.
int check_lights(const LightConfig* config, const LightSource* sources, uint32_t count,
                 LevelCheckResult* result);

// 1 if the light configuration, count (at most 13) and count sources are all valid.
int validate_lights(const LightConfig* config, const LightSource* sources, uint32_t count);

// The staged scene (level_staging.scene_events and scene_texts) against the counts,
// the scene flags, the level's new TileMap (1024 codes) and its portal count; reports
// the first failure. validate_scene is this without the report.
int check_scene(uint32_t event_count, uint32_t text_count, uint32_t scene_flags,
                const uint8_t* tiles, uint32_t portal_count, LevelCheckResult* result);

int validate_scene(uint32_t event_count, uint32_t text_count, uint32_t scene_flags,
                   const uint8_t* tiles, uint32_t portal_count);

// A PortalRecord's 32-byte level_name field: a bare file name of 5..31 printable
// characters, none of \ / : * ? " < > |, ending in ".dat" (letters in any case).
int is_portal_file_name(const char* level_name);

// The start of a 96-byte SceneText as a sound file name: the same rule with at most 63
// characters and ".wav".
int is_sound_file_name(const char* text);
// A music track's name: the same rule with ".ogg".
int is_music_file_name(const char* text);

// --- Loading -------------------------------------------------------------------------

// Loads the level file name (null or empty: the default level file). With x = -1 the
// player starts at the header's spawn, otherwise at column x, row y facing angle.
// Returns 1 when the level was installed; 0 when any check failed, and then nothing has
// changed (result, when given, names the check). The caller rebuilds the entity states
// after a successful load.
int load_level(const char* name, int32_t x, int32_t y, int32_t angle,
               LevelCheckResult* result = nullptr);

// Copies the level staged by a successful check stage into the live state: stops the
// scene, then scene tables, TileMap, entities, portals, colours, player and last cell,
// the load-error line, and the light state. Returns 0 and changes nothing when the
// latest check stage did not pass, so half-checked data can never be installed.
int install_staged_level();

// The start level: world.level_path if set, else the default level file, from the
// header spawn; the built-in default level when that fails; then the level_loaded hook.
// Returns load_level's result, with result (when given) naming the check that failed.
// Called at start-up and by the restart after death.
int load_start_level(LevelCheckResult* result = nullptr);
