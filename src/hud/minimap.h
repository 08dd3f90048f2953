// The minimap: the whole TileMap at two pixels per cell in the top-right corner, with the
// player's marker and a heading pixel. Drawn by the info overlay while minimap_on is set.
#pragma once

void draw_minimap();
