// Input sampling: held keys and the mouse's turn, one-press actions under latches, setting
// toggles with their toasts, the volume keys, the save and load keys, weapon keys, and the
// pause menu's digit keys. In the game from the title the menus take the keys while they
// show, Esc opens the game menu in place of the pause menu, and R restarts nothing (the
// death menu does).
#include <cstdio>

#include "frontend/front_end.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "math/cp1251.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "shell/save_game.h"
#include "state/scene_state.h"
#include "state/world_state.h"

namespace {

constexpr int32_t TOGGLE_TOAST_FRAMES = 60;
constexpr int32_t WEAPON_MODE_TOAST_FRAMES = 80;

constexpr auto HUD_DEBUG_TEXT = cp1251("ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ");
constexpr auto HUD_CLEAN_TEXT = cp1251("ИНТЕРФЕЙС: ЧИСТЫЙ ВИД");
constexpr auto FLASHLIGHT_ON_TEXT = cp1251("ФОНАРИК: ВКЛ [F]");
constexpr auto FLASHLIGHT_OFF_TEXT = cp1251("ФОНАРИК: ВЫКЛ [F]");
constexpr auto LIGHT_FLAT_TEXT = cp1251("СВЕТ: ВЫКЛЮЧЕН (Flat)");
constexpr auto LIGHT_BAKED_TEXT = cp1251("СВЕТ: ЗАПЕЧЁННЫЙ (Lightmap)");
constexpr auto LIGHT_DYNAMIC_TEXT = cp1251("СВЕТ: ДИНАМИЧЕСКИЙ С ФИЗИКОЙ");
constexpr auto WEAPONS_ON_TEXT = cp1251("РЕЖИМ: ОРУЖИЕ ВКЛЮЧЕНО");
constexpr auto WEAPONS_OFF_TEXT = cp1251("РЕЖИМ: БЕЗ ОРУЖИЯ (КВЕСТ)");
constexpr auto VOLUME_TEXT = cp1251("ГРОМКОСТЬ");
constexpr int32_t VOLUME_STEP = 10;  // percent per press

// 1 in the sampled frame in which the action's keys go down; holding them fires once.
int pressed(uint8_t& latch, int down) {
  if (!down) {
    latch = 0;
    return 0;
  }
  if (latch) return 0;
  latch = 1;
  return 1;
}

void clear_movement_and_combat() {
  input.move_forward = input.move_backward = 0;
  input.strafe_left = input.strafe_right = 0;
  input.turn_left = input.turn_right = 0;
  input.mouse_turn = 0;
  input.fire_pressed = input.use_pressed = 0;
}

// One volume step up (+1) or down (-1), with the toast of the new volume.
void step_volume(int32_t direction) {
  platform_set_volume(platform_volume() + direction * VOLUME_STEP);
  char text[TOAST_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s: %d%%", VOLUME_TEXT.c_str(), platform_volume());
  show_toast(text, TOGGLE_TOAST_FRAMES, platform_volume() == 0 ? 0x808080 : 0x00FFFF);
}

void toggle_flashlight() {
  lights.flashlight_on = !lights.flashlight_on;
  if (lights.flashlight_on == 1) {
    show_toast(FLASHLIGHT_ON_TEXT, TOGGLE_TOAST_FRAMES, 0x00FFFF);
  } else {
    show_toast(FLASHLIGHT_OFF_TEXT, TOGGLE_TOAST_FRAMES, 0x808080);
  }
}

void cycle_light_mode() {
  lights.light_mode += 1;
  if (lights.light_mode >= LIGHT_MODE_COUNT) lights.light_mode = LIGHT_MODE_FLAT;
  if (lights.light_mode == LIGHT_MODE_FLAT)
    show_toast(LIGHT_FLAT_TEXT, TOGGLE_TOAST_FRAMES, 0x808080);
  if (lights.light_mode == LIGHT_MODE_LIGHTMAP) {
    show_toast(LIGHT_BAKED_TEXT, TOGGLE_TOAST_FRAMES, 0x00FFFF);
  }
  if (lights.light_mode == LIGHT_MODE_DYNAMIC) {
    show_toast(LIGHT_DYNAMIC_TEXT, TOGGLE_TOAST_FRAMES, 0xFFFF00);
  }
}

void toggle_weapons_shown() {
  options.weapons_shown = !options.weapons_shown;
  if (options.weapons_shown != 0) {
    options.weapons_enabled = 1;
    options.current_weapon = 1;
    options.crosshair_on = 1;
    show_toast(WEAPONS_ON_TEXT, WEAPON_MODE_TOAST_FRAMES, 0xFFFF00);
  } else {
    options.weapons_enabled = 0;
    options.current_weapon = -1;
    options.crosshair_on = 0;
    show_toast(WEAPONS_OFF_TEXT, WEAPON_MODE_TOAST_FRAMES, 0x00FF00);
  }
}

void run_pause_menu() {
  clear_movement_and_combat();
  int digit = 0;  // the first of 1..5 that is down
  for (int32_t d = 1; d <= 5 && digit == 0; ++d) {
    if (key_down('0' + d)) digit = d;
  }
  if (digit == 0) {
    input.latch_menu = 0;
    return;
  }
  if (input.latch_menu) return;
  input.latch_menu = 1;
  switch (digit) {
    case 1:
      input.paused = 0;
      break;
    case 2:
      toggle_weapons_shown();
      break;
    case 3:
      toggle_hud_debug();
      break;
    case 4:
      input.paused = 0;
      input.restart_pressed = 1;
      break;
    case 5:
      shell.running = 0;
      break;
  }
}

// The latches follow the keys while the menus of the game from the title have them, so a
// key still held when a menu closes acts only once it is pressed again.
void track_latches() {
  pressed(input.latch_use, key_down('E') || key_down(VK_SPACE));
  pressed(input.latch_minimap, key_down('M'));
  pressed(input.latch_scene, key_down('C'));
  pressed(input.latch_skip, key_down(VK_TAB));
  pressed(input.latch_fire, key_down(VK_SPACE) || key_down(VK_CONTROL) || key_down(VK_MOUSE_LEFT));
  pressed(input.latch_restart, key_down('R'));
  pressed(input.latch_hud, key_down(VK_F1) || key_down('H'));
  pressed(input.latch_flashlight, key_down('F'));
  pressed(input.latch_light_mode, key_down('L'));
  pressed(input.latch_volume_down, key_down(VK_MINUS));
  pressed(input.latch_volume_up, key_down(VK_EQUALS));
  pressed(input.latch_pause, key_down(VK_ESCAPE));
  pressed(saves.latch_save, key_down(VK_F5));
  pressed(saves.latch_load, key_down(VK_F9));
}

// The menus of the game from the title: they read this frame's keys; while one shows (or
// showed as the frame began) nothing of the game moves, and only F12 acts.
bool menus_take_the_frame() {
  const bool showing = front_end_screen_open();
  front_end_input(MenuInput{keys_now.down, keys_now.pointer_x, keys_now.pointer_y, keys_now.pad});
  if (!showing && !front_end_screen_open()) return false;
  if (pressed(input.latch_screenshot, key_down(VK_F12))) input.screenshot_pressed = 1;
  track_latches();
  return true;
}

}  // namespace

void toggle_hud_debug() {
  options.hud_debug = !options.hud_debug;
  if (options.hud_debug) {
    show_toast(HUD_DEBUG_TEXT, TOGGLE_TOAST_FRAMES, 0x00FFFF);
  } else {
    show_toast(HUD_CLEAN_TEXT, TOGGLE_TOAST_FRAMES, 0x00FF00);
  }
}

void sample_input() {
  capture_keys();
  input.move_forward = input.move_backward = input.strafe_left = input.strafe_right = 0;
  input.turn_left = input.turn_right = input.run_held = 0;
  input.use_pressed = input.screenshot_pressed = input.scene_pressed = 0;
  input.skip_pressed = input.fire_pressed = input.restart_pressed = 0;
  input.mouse_turn = 0;

  if (!window_in_front()) {
    // Keys held while away count as new presses on return, except for the toggles.
    input.latch_use = input.latch_minimap = input.latch_screenshot = 0;
    input.latch_scene = input.latch_skip = input.latch_fire = input.latch_restart = 0;
    return;
  }

  if (front_end.on && menus_take_the_frame()) return;

  input.move_forward = key_down('W') || key_down(VK_UP);
  input.move_backward = key_down('S') || key_down(VK_DOWN);
  input.strafe_left = key_down('A');
  input.strafe_right = key_down('D');
  input.turn_left = key_down(VK_LEFT);
  input.turn_right = key_down(VK_RIGHT);
  input.mouse_turn = keys_now.mouse_turn;

  if (pressed(input.latch_use, key_down('E') || key_down(VK_SPACE))) input.use_pressed = 1;
  input.run_held = key_down(VK_SHIFT);
  if (pressed(input.latch_minimap, key_down('M'))) input.minimap_on = !input.minimap_on;
  if (pressed(input.latch_screenshot, key_down(VK_F12))) input.screenshot_pressed = 1;
  if (pressed(input.latch_scene, key_down('C'))) input.scene_pressed = 1;
  if (pressed(input.latch_skip, key_down(VK_TAB))) input.skip_pressed = 1;
  if (pressed(input.latch_fire,
              key_down(VK_SPACE) || key_down(VK_CONTROL) || key_down(VK_MOUSE_LEFT))) {
    input.fire_pressed = 1;
  }
  // In the game from the title the death menu restarts a level, not R.
  if (pressed(input.latch_restart, key_down('R')) && !front_end.on) input.restart_pressed = 1;
  if (pressed(input.latch_hud, key_down(VK_F1) || key_down('H'))) toggle_hud_debug();
  if (pressed(input.latch_flashlight, key_down('F'))) toggle_flashlight();
  if (pressed(input.latch_light_mode, key_down('L'))) cycle_light_mode();
  if (pressed(input.latch_volume_down, key_down(VK_MINUS))) step_volume(-1);
  if (pressed(input.latch_volume_up, key_down(VK_EQUALS))) step_volume(1);
  // Saved and loaded at the end of the frame, between two frames.
  if (pressed(saves.latch_save, key_down(VK_F5))) saves.save_requested = 1;
  if (pressed(saves.latch_load, key_down(VK_F9))) saves.load_requested = 1;

  // No latch: tested every frame, also in the pause menu, so the highest digit wins.
  if (options.weapons_enabled == 1 && options.weapons_shown != 0) {
    if (key_down('1')) options.current_weapon = 0;
    if (key_down('2')) options.current_weapon = 1;
    if (key_down('3')) options.current_weapon = 2;
  }

  if (front_end.on) {
    if (pressed(input.latch_pause, key_down(VK_ESCAPE))) open_game_menu();
    if (input.paused != 0) {
      clear_movement_and_combat();
      return;
    }
  } else {
    if (pressed(input.latch_pause, key_down(VK_ESCAPE))) input.paused = !input.paused;
    if (input.paused != 0) {
      run_pause_menu();
      return;
    }
  }
  if (scene.scene_playing != 0) {
    // Tab, C, F12 and R stay as sampled so a scene can be skipped and shot.
    clear_movement_and_combat();
    input.run_held = 0;
  }
}
