// The info overlay: nothing of it runs during a scene; otherwise the toast.
#include "hud/info_overlay.h"

#include "hud/toast.h"
#include "scenes/scene_state.h"

void draw_info_overlay() {
  if (scene.scene_playing != 0) return;
  draw_toast();
}
