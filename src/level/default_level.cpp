// The built-in default level.
#include "level/default_level.h"

#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"

void build_default_level() {
  // Every cell is emptied first, so no tile of an earlier level shows through.
  for (uint8_t& cell : world.tiles) cell = TILE_EMPTY;

  for (int32_t i = 0; i < MAP_SIZE; ++i) {
    set_tile(i, 0, 1);
    set_tile(i, MAP_SIZE - 1, 1);
    set_tile(0, i, 1);
    set_tile(MAP_SIZE - 1, i, 1);
  }

  for (int32_t x = 1; x <= 20; ++x) set_tile(x, 8, 3);
  // Replaces one wall cell of the row just laid, so it has to come after that loop.
  set_tile(10, 8, TILE_DOOR_CLOSED);

  // Overwrites (20, 8); row 14 is the gap in this wall.
  for (int32_t y = 1; y <= 24; ++y) {
    if (y != 14) set_tile(20, y, 2);
  }

  set_tile(4, 4, 7);
  set_tile(7, 4, 7);
  set_tile(5, 12, 4);
  set_tile(15, 12, 4);
  set_tile(8, 18, 7);
  set_tile(12, 18, 7);

  // Covers columns 5 to 9 of row 24, with the door in the middle at column 7.
  constexpr uint8_t short_wall[5] = {3, 3, TILE_DOOR_CLOSED, 3, 3};
  for (int32_t i = 0; i < 5; ++i) set_tile(5 + i, 24, short_wall[i]);

  // Cells are 64 map units wide, so 160 is the middle of cell 2 (2 * 64 + 32), an empty cell
  // inside the border.
  player.x = 160;
  player.y = 160;
  player.angle = 0;

  // stop_scene sets last_cell to the player's cell; the reset below wins.
  stop_scene();
  scene.scene_event_count = 0;
  scene.scene_text_count = 0;
  scene.scene_flags = 0;
  scene.scene_pending = 0;
  // Setting the counts to 0 is enough to empty the tables; the old records are not cleared.
  world.entity_count = 0;
  world.portal_count = 0;
  world.last_cell = -1;

  world.ceiling_color = DEFAULT_CEILING_COLOR;
  world.floor_color = DEFAULT_FLOOR_COLOR;

  reset_lights();
}
