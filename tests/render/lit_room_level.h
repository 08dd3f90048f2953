// The small level of the lit golden frames: two rooms split by a plank wall with a glass
// window and an open door, sprites in front of the glass, behind it and across its edge,
// lights that are shadowed, pulsing, flickering and static, a muzzle flash, and a tinted
// Lightmap. Built straight into the live state, the way a level install leaves it.
//
// The model of these frames (tests/render/model/lit_room_model.py) reads the LIT_ROOM_
// tables below from this file: keep them plain initialisers of numbers, strings and the
// light names, and keep build_lit_room a plain install of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

#include "lighting/light_install.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"

// The camera: the centre of cell (2, 4), looking along +x at the window in column 7.
constexpr int32_t LIT_ROOM_X = 160;
constexpr int32_t LIT_ROOM_Y = 288;
constexpr int32_t LIT_ROOM_ANGLE = 0;
// The light clock the frames are drawn at: animate_lights brings it here.
constexpr uint32_t LIT_ROOM_CLOCK = 40;

// The top left rows and columns of the grid ('.' empty, digits tile codes); everything
// else is brick.
// clang-format off
constexpr const char* LIT_ROOM_MAP[] = {
    "1111111111111111",
    "1......2.......1",
    "1......2.......1",
    "1......8.......1",
    "1......8.......1",
    "1......6.......1",
    "1......2.......1",
    "1..7...2.......9",
    "1......2.......1",
    "1......5.......1",
    "1111111111111111",
};
// clang-format on

// x, y, texture, scale, distance2, behaviour
constexpr EntityRecord LIT_ROOM_ENTITIES[] = {
    {352, 224, 12, 0, 0, 0},       // in front of the window, its right part over the glass
    {736, 288, 11, 0, 0, 0},       // behind the glass, in fade range
    {704, 320, 10, 0, 0, 0},       // behind the window's lower edge and the open door
    {352, 352, 11, 0x8000, 0, 0},  // half size, in the left room
    {416, 300, 0, 0, 0, 0},        // removed: never drawn, whatever slot 0 holds
    {928, 270, 10, 0, 0, 0},       // these two are equally far: 6 is drawn over 5
    {928, 306, 12, 0, 0, 0},
    {165, 288, 12, 0, 0, 0},  // 5 map units ahead: too near, not drawn
    {60, 288, 11, 0, 0, 0},   // behind the camera
};

constexpr int32_t LIT_ROOM_CEILING = 0x383838;
constexpr int32_t LIT_ROOM_FLOOR = 0x222222;

// x, y, radius, intensity, current, type, flags, color, decay, reserved
constexpr LightSource LIT_ROOM_LIGHTS[] = {
    {288, 160, 320, 200, 200, LIGHT_DYNAMIC, LIGHT_ON | LIGHT_SHADOWS, 0xFFC080, 0, 0},
    {800, 288, 384, 220, 220, LIGHT_PULSING, LIGHT_ON | LIGHT_SHADOWS, 0x80A0FF, 0, 0},
    {600, 560, 256, 160, 160, LIGHT_DYNAMIC, LIGHT_ON | LIGHT_FLICKER, 0x80FF80, 0, 0},
    {160, 288, 512, 255, 255, LIGHT_STATIC, LIGHT_ON, 0xFFFFFF, 0, 0},
};

// The light settings: mode, ambient, flashlight on, range, intensity, cone, marker,
// reserved. Each frame replaces the mode with its own.
constexpr LightConfig LIT_ROOM_LIGHT_CONFIG = {0, 40, 1, 384, 240, 45, 1, 0};

// The Lightmap by column bands: first column and colour, each band up to the next one
// (columns before the first keep the default); then single cells over the bands:
// column, row and colour.
struct LitRoomBand {
  int32_t first_column;
  uint32_t colour;
};
constexpr LitRoomBand LIT_ROOM_LIGHTMAP_BANDS[] = {
    {0, 0x504030},
    {7, 0x203050},
    {16, LIGHTMAP_DEFAULT},
};
struct LitRoomCell {
  int32_t column, row;
  uint32_t colour;
};
constexpr LitRoomCell LIT_ROOM_LIGHTMAP_CELLS[] = {
    {5, 5, 0xC0C0C0},  // a bright cell under the half-size barrel
};

inline void build_lit_room(int32_t light_mode) {
  const int32_t rows = static_cast<int32_t>(std::size(LIT_ROOM_MAP));
  for (int32_t row = 0; row < MAP_SIZE; ++row) {
    for (int32_t column = 0; column < MAP_SIZE; ++column) {
      const bool inside =
          row < rows && column < static_cast<int32_t>(std::strlen(LIT_ROOM_MAP[row]));
      const char c = inside ? LIT_ROOM_MAP[row][column] : '1';
      set_tile(column, row, c == '.' ? 0 : c - '0');
    }
  }
  world.entity_count = 0;
  for (const EntityRecord& e : LIT_ROOM_ENTITIES) world.entities[world.entity_count++] = e;
  world.ceiling_color = LIT_ROOM_CEILING;
  world.floor_color = LIT_ROOM_FLOOR;

  uint32_t lightmap[MAP_CELLS];
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    lightmap[cell] = LIGHTMAP_DEFAULT;
    for (const LitRoomBand& band : LIT_ROOM_LIGHTMAP_BANDS) {
      if (cell % MAP_SIZE >= band.first_column) lightmap[cell] = band.colour;
    }
  }
  for (const LitRoomCell& c : LIT_ROOM_LIGHTMAP_CELLS) {
    lightmap[c.row * MAP_SIZE + c.column] = c.colour;
  }
  LightConfig config = LIT_ROOM_LIGHT_CONFIG;
  config.light_mode = static_cast<uint32_t>(light_mode);
  const int32_t count = static_cast<int32_t>(std::size(LIT_ROOM_LIGHTS));
  set_lights(&config, LIT_ROOM_LIGHTS, count, lightmap);
  light_muzzle_flash(LIT_ROOM_X, LIT_ROOM_Y);
  lights.light_clock = LIT_ROOM_CLOCK - 1;
  animate_lights();

  player.x = LIT_ROOM_X;
  player.y = LIT_ROOM_Y;
  player.angle = LIT_ROOM_ANGLE;
}
