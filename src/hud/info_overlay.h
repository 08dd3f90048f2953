// The info overlay drawn right after the 3D view.
#pragma once

void draw_info_overlay();
