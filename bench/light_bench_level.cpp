// The lit benchmark levels, built in code through the engine's own tile, entity and light
// installers.
#include "light_bench_level.h"

#include "assets/texture_bank.h"
#include "lighting/light_install.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/sprite_runs.h"
#include "render/wall_caster.h"
#include "state/tile_map.h"
#include "state/world_state.h"

namespace {

// The middle of a cell in map units: cells are 64 units wide, so cell 16 spans 1024 to 1087 and
// its centre is 16 * 64 + 32 = 1056. The same formula serves both axes.
constexpr int32_t centre(int32_t cell) { return cell * 64 + 32; }

// A sprite's position is in map units, not cells. The hall goes through in_cell to get cell
// centres; the crowd gives raw coordinates, because its ring round the camera does not fall on
// them.
struct BenchSprite {
  int32_t x, y;
  uint32_t texture;  // 10 posts, 11 barrels, 12 pillars
  // 16.16 fixed point: 0xC000 is 0.75, 0x14000 is 1.25 and 0x20000 is 2. The hall's unscaled
  // sprites carry 0 here, not 0x10000.
  int32_t scale;
};

// Every light casts shadows; they steady, pulse and flicker.
constexpr LightSource light(int32_t x, int32_t y, int32_t radius, int32_t intensity, int32_t type,
                            int32_t flags, int32_t color) {
  // The intensity fills two neighbouring fields, so both start out equal. The last two fields
  // start at zero for every lamp.
  return LightSource{x, y, radius, intensity, intensity, type, flags, color, 0, 0};
}

// Steady only in lacking the flicker bit. Pulsing is chosen by the light's type, so a lamp such as
// the hall's first, LIGHT_PULSING with STEADY, still pulses.
constexpr int32_t STEADY = LIGHT_ON | LIGHT_SHADOWS;
constexpr int32_t FLICKER = LIGHT_ON | LIGHT_SHADOWS | LIGHT_FLICKER;

// All that differs between the two levels, so that build_bench_level needs no branch on the level.
// The pointers refer to constant tables that last for the whole program. They carry no lengths:
// each table must be filled to the size noted beside it, because the builder reads that many
// entries unchecked.
struct LevelPlan {
  // Each row needs MAP_SIZE characters too, since the builder indexes every column without looking
  // for the end of the string.
  const char* const* map;      // MAP_SIZE rows
  const BenchSprite* sprites;  // MAX_ENTITIES of them
  const LightSource* lights;   // MAX_LEVEL_LIGHTS of them
  // Gives the tint of one cell, and is called once for each cell of the map, walls included.
  uint32_t (*lightmap)(int32_t column, int32_t row);
  int32_t camera_x, camera_y;
};

// --- The hall --------------------------------------------------------------------------

// '#' brick, '3' blocks, '2' planks, '7' stripes (pillars), 'G' glass, 'D' closed door,
// 'O' open door, '.' empty.
// clang-format off
constexpr const char* HALL_MAP[MAP_SIZE] = {
    "################################",
    "#..............................#",
    "#..............................#",
    "#..2.......2........2.......2..#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#.....2........................#",
    "#........33GGG33333GGG33.......#",
    "#........3.............3.......#",
    "#........G.............G.......#",
    "#........G..7.......7..G.......#",
    "#........3.............3.......#",
    "#........3.............3.......#",
    "#..2.....O.............O....2..#",
    "#........3.............3.......#",
    "#........3.............3.......#",
    "#........G..7.......7..G.......#",
    "#........G.............G.......#",
    "#........3.............3.......#",
    "#........33GGG33D33GGG33.......#",
    "#........................2.....#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..2.......2........2.......2..#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "################################",
};
// clang-format on

// 12 in the hall, 20 in the outer room (seen through the windows), at cell centres: posts,
// barrels and pillars, some scaled.
constexpr BenchSprite in_cell(int32_t cell_x, int32_t cell_y, uint32_t texture, int32_t scale) {
  // in_cell(11, 15, 11, 0), for example, puts a barrel at x = 11 * 64 + 32 = 736 and y = 15 * 64 +
  // 32 = 992.
  return BenchSprite{centre(cell_x), centre(cell_y), texture, scale};
}
// clang-format off
constexpr BenchSprite HALL_SPRITES[MAX_ENTITIES] = {
    in_cell(11, 11, 10, 0), in_cell(14, 11, 11, 0), in_cell(18, 11, 12, 0),
    in_cell(21, 11, 10, 0x14000), in_cell(11, 15, 11, 0), in_cell(14, 14, 12, 0),
    in_cell(18, 16, 10, 0xC000), in_cell(21, 15, 11, 0), in_cell(11, 19, 12, 0),
    in_cell(14, 19, 10, 0), in_cell(18, 19, 11, 0x8000), in_cell(21, 19, 12, 0),
    in_cell(5, 5, 10, 0), in_cell(9, 5, 11, 0), in_cell(13, 6, 12, 0), in_cell(17, 5, 10, 0x18000),
    in_cell(22, 6, 11, 0), in_cell(26, 5, 12, 0), in_cell(5, 11, 10, 0), in_cell(6, 15, 11, 0),
    in_cell(5, 19, 12, 0), in_cell(27, 11, 10, 0), in_cell(26, 15, 11, 0x14000),
    in_cell(27, 19, 12, 0), in_cell(5, 25, 10, 0), in_cell(9, 26, 11, 0), in_cell(14, 25, 12, 0),
    in_cell(18, 25, 10, 0), in_cell(23, 26, 11, 0), in_cell(27, 25, 12, 0), in_cell(15, 7, 10, 0),
    in_cell(16, 23, 11, 0),
};
// clang-format on

// The hall's lamps pulse and flicker, the outer ring's mostly flicker.
constexpr LightSource HALL_LIGHTS[MAX_LEVEL_LIGHTS] = {
    light(centre(13), centre(13), 384, 220, LIGHT_PULSING, STEADY, 0xFFD0A0),
    light(centre(19), centre(13), 384, 200, LIGHT_PULSING, FLICKER, 0xA0C0FF),
    light(centre(13), centre(17), 384, 200, LIGHT_DYNAMIC, FLICKER, 0xFF9060),
    light(centre(19), centre(17), 384, 220, LIGHT_PULSING, STEADY, 0x90FF90),
    light(centre(16), centre(12), 320, 180, LIGHT_DYNAMIC, FLICKER, 0xFFFFFF),
    light(centre(5), centre(3), 448, 200, LIGHT_DYNAMIC, FLICKER, 0xFFE0A0),
    light(centre(16), centre(3), 448, 180, LIGHT_PULSING, FLICKER, 0xC0A0FF),
    light(centre(26), centre(3), 448, 200, LIGHT_DYNAMIC, FLICKER, 0xFFC080),
    light(centre(4), centre(15), 384, 160, LIGHT_PULSING, STEADY, 0x80FFC0),
    light(centre(27), centre(15), 384, 160, LIGHT_DYNAMIC, FLICKER, 0xFF80C0),
    light(centre(5), centre(28), 448, 200, LIGHT_PULSING, FLICKER, 0xFFE0A0),
    light(centre(16), centre(28), 448, 180, LIGHT_DYNAMIC, FLICKER, 0xA0FFFF),
    light(centre(26), centre(28), 448, 200, LIGHT_PULSING, FLICKER, 0xFFA060),
};

// Hall warm, outer room cool, the band round the hall a little darker.
uint32_t hall_lightmap(int32_t column, int32_t row) {
  // The bounds are inclusive and match the hall's outer walls in HALL_MAP, so the wall cells take
  // the hall's tint. They must move with the walls if the map changes.
  const bool hall = column >= 9 && column <= 23 && row >= 9 && row <= 21;
  // Three cells wider than the hall on each side. This range contains the hall as well, which is
  // why the hall has to be tested first below.
  const bool band = column >= 6 && column <= 26 && row >= 6 && row <= 24;
  // Cell (16, 15) is in both ranges and gets the warm 0x403830; (7, 15) is only in the band and
  // gets 0x282C34; (3, 3) is in neither and gets 0x303840.
  return hall ? 0x403830 : band ? 0x282C34 : 0x303840;
}

// --- The crowd -------------------------------------------------------------------------

// clang-format off
constexpr const char* CROWD_MAP[MAP_SIZE] = {
    "################################",
    "#..............................#",
    "#..2.......2........2.......2..#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#........33GG333D333GG33.......#",
    "#........3.............3.......#",
    "#........G.............G.......#",
    "#........G.............G.......#",
    "#........3..7.......7..3.......#",
    "#........3.............3.......#",
    "#........3.............3.......#",
    "#........O.............O.......#",
    "#........3.............3.......#",
    "#........3.............3.......#",
    "#........G...7GG....7..G.......#",
    "#........G.............G.......#",
    "#........3.............3.......#",
    "#........3.............3.......#",
    "#........33GG333D333GG33.......#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..............................#",
    "#..2.......2........2.......2..#",
    "#..............................#",
    "#..............................#",
    "################################",
};
// clang-format on

// Sprite i stands about 16 * i angle steps round the camera, 200 + 30 * (37 * i mod 8) map
// units from it, in an open cell; scales of 0.75 to 2, most above 1. The glass screen
// south of the camera stands in front of a few of them.
constexpr BenchSprite CROWD_SPRITES[MAX_ENTITIES] = {
    {1256, 1056, 11, 0x18000}, {1394, 1145, 12, 0x20000}, {1292, 1164, 10, 0x14000},
    {1394, 1288, 11, 0x10000}, {1265, 1298, 12, 0x1C000}, {1174, 1253, 10, 0xC000},
    {1193, 1411, 11, 0x20000}, {1113, 1340, 12, 0x18000}, {1044, 1256, 10, 0x18000},
    {975, 1397, 11, 0x20000},  {954, 1295, 12, 0x14000},  {804, 1379, 10, 0x10000},
    {819, 1271, 11, 0x1C000},  {862, 1179, 12, 0xC000},   {705, 1201, 10, 0x20000},
    {769, 1095, 11, 0x18000},  {856, 1049, 12, 0x18000},  {714, 984, 10, 0x20000},
    {824, 939, 11, 0x14000},   {727, 812, 12, 0x10000},   {835, 824, 10, 0x1C000},
    {928, 865, 11, 0xC000},    {932, 697, 12, 0x20000},   {1010, 770, 10, 0x18000},
    {1058, 856, 11, 0x18000},  {1149, 719, 12, 0x20000},  {1167, 821, 10, 0x14000},
    {1292, 721, 11, 0x10000},  {1282, 830, 12, 0x1C000},  {1255, 940, 10, 0xC000},
    {1412, 924, 11, 0x20000},  {1341, 1003, 12, 0x18000},
};

// Thirteen lamps evenly round the camera, 380 map units out.
constexpr LightSource CROWD_LIGHTS[MAX_LEVEL_LIGHTS] = {
    light(1425, 1148, 448, 220, LIGHT_PULSING, FLICKER, 0xFFD0A0),
    light(1339, 1309, 384, 200, LIGHT_DYNAMIC, FLICKER, 0xA0C0FF),
    light(1189, 1412, 448, 200, LIGHT_PULSING, STEADY, 0xFF9060),
    light(1009, 1433, 384, 220, LIGHT_DYNAMIC, FLICKER, 0x90FF90),
    light(839, 1368, 448, 180, LIGHT_PULSING, FLICKER, 0xFFFFFF),
    light(719, 1231, 384, 200, LIGHT_DYNAMIC, STEADY, 0xFFE0A0),
    light(676, 1055, 448, 180, LIGHT_PULSING, FLICKER, 0xC0A0FF),
    light(720, 878, 384, 200, LIGHT_DYNAMIC, FLICKER, 0xFFC080),
    light(841, 742, 448, 160, LIGHT_PULSING, STEADY, 0x80FFC0),
    light(1012, 679, 384, 160, LIGHT_DYNAMIC, FLICKER, 0xFF80C0),
    light(1192, 701, 448, 200, LIGHT_PULSING, FLICKER, 0xFFE0A0),
    light(1341, 805, 384, 180, LIGHT_DYNAMIC, FLICKER, 0xA0FFFF),
    light(1425, 966, 448, 200, LIGHT_PULSING, FLICKER, 0xFFA060),
};

// The room warm in a checker of two tints, the world outside it cool.
uint32_t crowd_lightmap(int32_t column, int32_t row) {
  // The room is square, rows 9 to 23 where the hall ends at 21, and again includes its walls.
  const bool room = column >= 9 && column <= 23 && row >= 9 && row <= 23;
  if (!room) return 0x283040;
  // Stepping one cell along either axis changes the sum by one, so cells that share an edge never
  // share a tint: (16, 16) sums to 32 and gets 0x383040, (17, 16) sums to 33 and gets 0x483828.
  return ((column + row) & 1) != 0 ? 0x483828 : 0x383040;
}

// Indexed by BenchLevel, so the order must follow the enum. The hall's camera is at (1056, 992)
// and the crowd's at (1056, 1056). The crowd's sprites and lamps are written as absolute positions
// round that point: its first sprite, at x = 1256, is 200 units away. Moving the camera alone
// would spoil the ring.
constexpr LevelPlan PLANS[BENCH_LEVEL_COUNT] = {
    {HALL_MAP, HALL_SPRITES, HALL_LIGHTS, hall_lightmap, centre(16), centre(15)},
    {CROWD_MAP, CROWD_SPRITES, CROWD_LIGHTS, crowd_lightmap, centre(16), centre(16)},
};

// Turns a map character into the tile value that set_tile stores. The digits stand for their own
// values, and '#' stands for 1.
int32_t tile_code(char c) {
  switch (c) {
    case '#':
      return 1;
    case '2':
      return 2;
    case '3':
      return 3;
    case '7':
      return 7;
    case 'G':
      return TILE_GLASS;
    case 'D':
      return TILE_DOOR_CLOSED;
    case 'O':
      return TILE_DOOR_OPEN;
    // Takes '.' and also every character not listed above, so a mistyped wall becomes an open cell
    // without any message.
    default:
      return TILE_EMPTY;
  }
}

}  // namespace

// Can be called repeatedly in one process, as the writing of all turns does for each level and
// mode. It builds the shared tables itself, so callers need no preparation, then replaces the
// world, the lights and the player in the engine's global state. The level must be below
// BENCH_LEVEL_COUNT, as it indexes PLANS directly.
void build_bench_level(BenchLevel level, int32_t light_mode) {
  const LevelPlan& plan = PLANS[level];
  build_angle_tables();
  build_textures();
  make_sprite_runs();
  make_wall_textures();
  // Drops what an earlier level left in the world. It has to precede the entity writes below,
  // which it would otherwise wipe out.
  world = WorldState{};
  for (int32_t row = 0; row < MAP_SIZE; ++row) {
    for (int32_t column = 0; column < MAP_SIZE; ++column) {
      // The map text is indexed row first, while set_tile takes the column first. The 'D' in the
      // hall's south wall is map[21][16] and becomes the closed door at column 16, row 21.
      set_tile(column, row, tile_code(plan.map[row][column]));
    }
  }
  // Every slot is in use, so a sprite table with fewer entries would add zero-filled entities at
  // the map's corner.
  world.entity_count = MAX_ENTITIES;
  for (int32_t i = 0; i < MAX_ENTITIES; ++i) {
    const BenchSprite& s = plan.sprites[i];
    world.entities[i] = EntityRecord{s.x, s.y, s.texture, s.scale, 0, 0};
  }

  uint32_t lightmap[MAP_CELLS];
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    // Cells run row by row: cell 496 is column 496 % 32 = 16 and row 496 / 32 = 15, inside the
    // hall.
    lightmap[cell] = plan.lightmap(cell % MAP_SIZE, cell / MAP_SIZE);
  }
  // Only the mode comes from the caller. The other settings are the same for both levels and all
  // modes, so timings differ by the level and the mode alone.
  const LightConfig config = {static_cast<uint32_t>(light_mode), 40, 1, 384, 240, 45, 1, 0};
  set_lights(&config, plan.lights, MAX_LEVEL_LIGHTS, lightmap);

  // Clears the previous run's player before placing the new one. The turn benchmarks change only
  // the angle from view to view, so the position set here holds for the whole circle.
  player = Player{};
  player.x = plan.camera_x;
  player.y = plan.camera_y;
  player.angle = 0;
}
