// The info overlay: the scene letterbox during a scene; otherwise the toast.
#include "hud/info_overlay.h"

#include "hud/toast.h"
#include "scenes/scene_playback.h"
#include "scenes/scene_state.h"

void draw_info_overlay() {
  // During a scene only its letterbox shows; the toast neither shows nor counts down.
  if (scene.scene_playing != 0) {
    draw_scene_overlay();
    return;
  }
  draw_toast();
}
