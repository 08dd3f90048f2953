// The pause menu panel with its title and five entries; keys 1 to 5 act on them in input
// sampling. Drawn after the scene fade, so a scene fade never darkens it.
#pragma once

// Draws the menu while the game is paused; nothing otherwise.
void draw_pause_menu();
