// install_engine_hooks: the windowed back end, and the calls up the layers: a loaded level
// rebuilds the entity states and starts its music, a door shows its toast, a completed
// level change asks for the autosave, and a scene's enter_portal event starts the world's
// level change.
#include "shell/engine_hooks.h"

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "level/world_hooks.h"
#include "platform/platform.h"
#include "scenes/scene_playback.h"
#include "shell/save_game.h"
#include "sound/game_sound.h"
#include "sound/level_music.h"
#include "world/doors_portals.h"

namespace {

// A level is in: its entities come alive and its music starts, over the music of the
// level before when one played.
void level_installed(const char* level_name) {
  init_entity_states();
  start_level_music(level_name, platform_music_file()[0] != 0 ? MUSIC_CROSSFADE_FRAMES : 0);
}

void enter_portal(const PortalRecord& p) {
  activate_portal(p.level_name, p.dest_x, p.dest_y, p.dest_angle, p.fade);
}

}  // namespace

void install_engine_hooks() {
  platform_use_window_back_end();
  world_hooks.level_loaded = level_installed;
  world_hooks.door_toggled = show_door_toast;
  world_hooks.level_changed = request_autosave;
  scene_hooks.enter_portal = enter_portal;
}
