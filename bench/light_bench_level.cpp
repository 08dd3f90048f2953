// The lit benchmark level, built in code through the engine's own tile, entity and light
// installers.
#include "light_bench_level.h"

#include "lighting/light_install.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/texture_bank.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

// '#' brick, '3' blocks, '2' planks, '7' stripes (pillars), 'G' glass, 'D' closed door,
// 'O' open door, '.' empty.
constexpr const char* MAP[MAP_SIZE] = {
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

int32_t tile_code(char c) {
  switch (c) {
    case '#': return 1;
    case '2': return 2;
    case '3': return 3;
    case '7': return 7;
    case 'G': return TILE_GLASS;
    case 'D': return TILE_DOOR_CLOSED;
    case 'O': return TILE_DOOR_OPEN;
    default: return TILE_EMPTY;
  }
}

constexpr int32_t centre(int32_t cell) { return cell * 64 + 32; }

// 12 in the hall, 20 in the outer room (seen through the windows): posts, barrels and
// pillars, some scaled.
struct BenchSprite {
  int32_t cell_x, cell_y;
  uint32_t texture;
  int32_t scale;
};
constexpr BenchSprite SPRITES[MAX_ENTITIES] = {
    {11, 11, 10, 0},  {14, 11, 11, 0},  {18, 11, 12, 0},       {21, 11, 10, 0x14000},
    {11, 15, 11, 0},  {14, 14, 12, 0},  {18, 16, 10, 0xC000},  {21, 15, 11, 0},
    {11, 19, 12, 0},  {14, 19, 10, 0},  {18, 19, 11, 0x8000},  {21, 19, 12, 0},
    {5, 5, 10, 0},    {9, 5, 11, 0},    {13, 6, 12, 0},        {17, 5, 10, 0x18000},
    {22, 6, 11, 0},   {26, 5, 12, 0},   {5, 11, 10, 0},        {6, 15, 11, 0},
    {5, 19, 12, 0},   {27, 11, 10, 0},  {26, 15, 11, 0x14000}, {27, 19, 12, 0},
    {5, 25, 10, 0},   {9, 26, 11, 0},   {14, 25, 12, 0},       {18, 25, 10, 0},
    {23, 26, 11, 0},  {27, 25, 12, 0},  {15, 7, 10, 0},        {16, 23, 11, 0},
};

// Every light casts shadows; the hall's pulse and flicker, the outer ring's mostly flicker.
LightSource light(int32_t x, int32_t y, int32_t radius, int32_t intensity, int32_t type,
                  int32_t flags, int32_t color) {
  return LightSource{x, y, radius, intensity, intensity, type, flags, color, 0, 0};
}

constexpr int32_t STEADY = LIGHT_ON | LIGHT_SHADOWS;
constexpr int32_t FLICKER = LIGHT_ON | LIGHT_SHADOWS | LIGHT_FLICKER;

}  // namespace

void build_light_bench_level(int32_t light_mode) {
  build_angle_tables();
  build_textures();
  world = WorldState{};
  for (int32_t row = 0; row < MAP_SIZE; ++row) {
    for (int32_t column = 0; column < MAP_SIZE; ++column) {
      set_tile(column, row, tile_code(MAP[row][column]));
    }
  }
  world.entity_count = MAX_ENTITIES;
  for (int32_t i = 0; i < MAX_ENTITIES; ++i) {
    const BenchSprite& s = SPRITES[i];
    world.entities[i] = EntityRecord{centre(s.cell_x), centre(s.cell_y), s.texture, s.scale, 0, 0};
  }

  const LightSource sources[MAX_LEVEL_LIGHTS] = {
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
  uint32_t lightmap[MAP_CELLS];
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    const int32_t column = cell % MAP_SIZE;
    const int32_t row = cell / MAP_SIZE;
    const bool hall = column >= 9 && column <= 23 && row >= 9 && row <= 21;
    const bool band = column >= 6 && column <= 26 && row >= 6 && row <= 24;
    lightmap[cell] = hall ? 0x403830 : band ? 0x282C34 : 0x303840;
  }
  const LightConfig config = {static_cast<uint32_t>(light_mode), 40, 1, 384, 240, 45, 1, 0};
  set_lights(&config, sources, MAX_LEVEL_LIGHTS, lightmap);

  player = Player{};
  player.x = BENCH_CAMERA_X;
  player.y = BENCH_CAMERA_Y;
  player.angle = 0;
}
