// Start-up, the paced main loop, the frame order and the exit sequence. Every speed and
// timer in the game counts frames, so the loop never runs extra frames to catch up.
#include "shell/main_loop.h"

#include <cstdio>
#include <cstring>

#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "episode/episode.h"
#include "gameplay/entities.h"
#include "gameplay/weapons.h"
#include "hud/info_overlay.h"
#include "hud/pause_menu.h"
#include "hud/status_hud.h"
#include "level/level_file.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "platform/build_tag.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "preview/preview_server.h"
#include "render/frame_buffer.h"
#include "render/sprite_runs.h"
#include "render/wall_caster.h"
#include "scenes/scene_playback.h"
#include "shell/demo.h"
#include "shell/engine_hooks.h"
#include "shell/input.h"
#include "shell/launch_options.h"
#include "shell/save_game.h"
#include "shell/settings.h"
#include "shell/state_dump.h"
#include "sound/game_sound.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "world/doors_portals.h"
#include "world/player_movement.h"
#include "world/transition.h"

ShellState shell;

namespace {

constexpr const char* WINDOW_TITLE = "MUROV ENGINE 3D - Retro Raycaster [" MUROV_BUILD_TAG "]";
constexpr int32_t CLIENT_WIDTH = 1280;
constexpr int32_t CLIENT_HEIGHT = 960;

int32_t ticks_since(uint32_t now, uint32_t then) {
  // Differences of the wrapping counter, compared as signed 32-bit numbers.
  return static_cast<int32_t>(now - then);
}

void report_timedemo() {
  uint64_t us = platform_real_time_us() - shell.loop_start_us;
  double seconds = static_cast<double>(us) / 1e6;
  double fps = seconds > 0 ? shell.frames_played / seconds : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "timedemo: %u frames, %.3f s, %.1f fps", shell.frames_played,
                seconds, fps);
  platform_print(line);
}

// A texture pack that is there but refused is said on standard error; one that is missing
// is not (the procedural textures are the rule then).
void load_texture_pack_telling() {
  TexturePackLoad outcome;
  if (load_texture_pack(&outcome) || !outcome.present) return;
  char host[300];
  if (!host_path(TEXTURE_PACK_PATH, host, sizeof host)) host[0] = 0;
  char line[500];
  std::snprintf(line, sizeof line,
                "murov: the texture pack %s is refused: %s; the built-in textures are used", host,
                texture_pack_check_text(outcome.result.check));
  platform_print_error(line);
}

// A level named on the command line that cannot be loaded is said on standard error with
// the path that was tried, where relative names are looked for, and the loader's reason.
void load_start_level_telling() {
  LevelCheckResult result;
  if (load_start_level(&result) || world.level_path[0] == 0) return;
  char resolved[LEVEL_PATH_SIZE];
  char host[LEVEL_PATH_SIZE];
  if (resolve_level_path(world.level_path, resolved) == 0 ||
      !host_path(resolved, host, sizeof host)) {
    std::snprintf(host, sizeof host, "%s", world.level_path);
  }
  char reason[300];
  format_level_check(result, reason, sizeof reason);
  char line[900];
  std::snprintf(line, sizeof line,
                "murov: the level %s cannot be loaded (%s); the built-in level is played instead "
                "(a relative level name is looked for under assets/)",
                host, reason);
  platform_print_error(line);
}

// The settings a demo's SET line gives, over those of the command line.
void apply_demo_settings(const DemoSettings& d) {
  if (d.minimap != -1) input.minimap_on = static_cast<uint8_t>(d.minimap);
  if (d.debug_hud != -1) options.hud_debug = d.debug_hud;
  if (d.fewer_flashes != -1) view_settings.fewer_flashes = d.fewer_flashes;
  if (d.volume != -1) platform_set_volume(d.volume);
  if (d.effects_volume != -1) platform_set_kind_volume(SOUND_KIND_EFFECTS, d.effects_volume);
  if (d.music_volume != -1) platform_set_kind_volume(SOUND_KIND_MUSIC, d.music_volume);
  if (d.scene_volume != -1) platform_set_kind_volume(SOUND_KIND_SCENE, d.scene_volume);
}

// --episode: finds the episode, reads and checks it whole, mounts it in place of the assets
// folder and makes its start level the level to play. An episode that cannot be used is
// said in one line (the episode, the file, the reason) and the game ends with code 2
// before anything else is prepared.
int start_episode() {
  const char* value = run_options.episode;
  char line[PLATFORM_DIR_SIZE + 600];
  auto refuse = [&](const char* file, const char* reason) {
    std::snprintf(line, sizeof line, "murov: the episode %s cannot be played: %s: %s", value, file,
                  reason);
    platform_print_error(line);
    return 0;
  };
  if (world.level_path[0] != 0) {
    return refuse(world.level_path,
                  "an episode plays its own start level; name no level beside it");
  }
  // Installed episodes are looked for in the user's data directory as the environment
  // names it, headless runs too (only --portable and an unpacked archive make it the
  // current directory); what the run then keeps its saves in is set again after.
  platform_use_portable_data(run_options.portable ||
                             platform_data_place() == PLATFORM_DATA_UNPACKED);
  char path[PLATFORM_DIR_SIZE];
  const int found = locate_episode(value, path, sizeof path);
  platform_use_portable_data(portable_run(platform_is_headless()));
  if (!found) {
    return refuse(value,
                  "there is no such folder or zip file, and no installed episode of that name");
  }
  EpisodeRefusal why;
  if (!open_episode(path, &played_episode, &why)) return refuse(why.file, why.reason);
  const char* start = played_episode.manifest.start;
  if (!is_portal_file_name(start)) {
    return refuse(EPISODE_MANIFEST,
                  "start must name a level file (a bare name of at most 31 characters "
                  "ending in .dat)");
  }
  mount_episode(played_episode);
  std::snprintf(world.level_path, sizeof world.level_path, "%s", start);
  LevelCheckResult result;
  if (!check_level_file(world.level_path, -1, -1, 0, &result)) {
    char reason[400];
    char words[300];
    format_level_check(result, words, sizeof words);
    std::snprintf(reason, sizeof reason, "the loader refuses the start level: %s", words);
    unmount_episode();
    world.level_path[0] = 0;
    return refuse(start, reason);
  }
  return 1;
}

// F12 that could not write its file says so on the window (drawn there only, so the frame
// and what a run records stay as they were) and on standard error with the file's path.
void tell_screenshot_failed() {
  static constexpr auto NOT_WRITTEN = cp1251("СКРИНШОТ НЕ СОХРАНЁН");
  show_notice(NOT_WRITTEN, 0xFF4444);
  char path[PLATFORM_DIR_SIZE];
  char shown[PLATFORM_DIR_SIZE];
  char line[PLATFORM_DIR_SIZE + 100];
  if (!platform_absolute_path(screenshot_path(path, sizeof path), shown, sizeof shown)) {
    std::snprintf(shown, sizeof shown, "%s", path);
  }
  std::snprintf(line, sizeof line, "murov: the screenshot could not be written to %s", shown);
  platform_print_error(line);
}

int file_exists(const char* path) {
  const int32_t file = platform_file_open_read(path);
  platform_file_close(file);
  return file != PLATFORM_NO_FILE;
}

}  // namespace

int32_t start_up() {
  read_project_file();
  parse_command_line();
  // With "--preview:NAME" the preview server takes the process over and never returns.
  if (std::strncmp(world.level_path, PREVIEW_PREFIX, PREVIEW_PREFIX_LENGTH) == 0) {
    run_preview_server(world.level_path + PREVIEW_PREFIX_LENGTH);
  }
  if (run_options.episode != nullptr) {
    if (!start_episode()) return START_UP_REFUSED;
  } else {
    place_named_level();
  }
  install_engine_hooks();
  // A portable run, an unpacked archive's and a build tree's headless one keep their saves
  // in the current directory; only a game with a window reads and writes the settings file.
  platform_use_portable_data(portable_run(platform_is_headless()));
  start_settings(!platform_is_headless());
  if (demo.playing) apply_demo_settings(demo.settings);
  platform_time_begin_period(1);
  build_angle_tables();
  build_textures();
  load_texture_pack_telling();
  if (run_options.game) start_game_sound();
  make_sprite_runs();  // so the first frame does not pay for them
  make_wall_textures();
  reset_lights();
  load_start_level_telling();
  if (!platform_open_game_window(WINDOW_TITLE, window_request())) return START_UP_NO_WINDOW;
  if (settings.at_start.fullscreen) platform_set_fullscreen(1);
  demo_record_settings(
      DemoSettings{input.minimap_on, options.hud_debug, view_settings.fewer_flashes,
                   platform_volume(), platform_kind_volume(SOUND_KIND_EFFECTS),
                   platform_kind_volume(SOUND_KIND_MUSIC), platform_kind_volume(SOUND_KIND_SCENE)});
  saves.armed = 1;
  if (run_options.continue_game) continue_from_newest_save();
  uint32_t now = platform_ticks();
  shell.last_frame_tick = now;
  shell.fps_window_start = now;
  return START_UP_OK;
}

void window_destroyed() {
  platform_post_quit(0);
  shell.running = 0;
}

void run_frame() {
  set_sound_frame(shell.frames_run + 1);
  if (world.load_error_timer != 0) world.load_error_timer -= 1;
  sample_input();
  if (input.paused == 0) {
    update_player();
    update_entities();
    update_weapons();
    animate_lights();
  }
  finish_frame_sounds();
  render_view();
  draw_info_overlay(shell.fps_value);
  if (scene.scene_playing == 0) draw_status_hud();
  apply_fade();
  draw_pause_menu();
  if (input.screenshot_pressed) {
    input.screenshot_pressed = 0;
    if (!save_screenshot()) tell_screenshot_failed();
  }
  step_transition();
  present_with_notice(CLIENT_WIDTH, CLIENT_HEIGHT);
  platform_sound_frame();
  if (!settings.first_place_taken) note_first_window_place();

  shell.fps_frames += 1;
  if (ticks_since(platform_ticks(), shell.fps_window_start) >= 1000) {
    shell.fps_value = shell.fps_frames;
    shell.fps_frames = 0;
    shell.fps_window_start = platform_ticks();
  }

  input.move_forward = input.move_backward = input.strafe_left = input.strafe_right = 0;
  input.turn_left = input.turn_right = 0;
  input.mouse_turn = 0;
  input.use_pressed = input.fire_pressed = input.restart_pressed = 0;

  // Between this frame and the next: the autosave, F5 and F9.
  run_save_requests();
}

int exit_sequence() {
  // A dump or a recording that is not whole on disk must not pass for one: the game has
  // run to its end all the same, but the exit code says that its output is missing.
  int exit_code = 0;
  char line[400];
  if (run_options.dump_state != nullptr && !write_state_dump(run_options.dump_state)) {
    std::snprintf(line, sizeof line, "murov: cannot write the state dump %s: %s",
                  run_options.dump_state, state_dump_failure());
    platform_print_error(line);
    exit_code = 1;
  }
  const DemoRecordOutcome recorded = demo_record_close();
  if (recorded == DEMO_RECORD_CUT) {
    std::snprintf(line, sizeof line, "murov: the recording %s stopped at %u bytes",
                  run_options.record, DEMO_MAX_BYTES);
    platform_print_error(line);
  } else if (recorded == DEMO_RECORD_WRITE_FAILED) {
    std::snprintf(line, sizeof line,
                  "murov: the recording %s is incomplete: writing it failed (is the disk full?)",
                  run_options.record);
    platform_print_error(line);
    exit_code = 1;
  }
  if (run_options.sound_log != nullptr && !close_sound_log()) {
    std::snprintf(line, sizeof line,
                  "murov: the sound log %s is incomplete: writing it failed (is the disk full?)",
                  run_options.sound_log);
    platform_print_error(line);
    exit_code = 1;
  }
  if (run_options.sound_out != nullptr && !platform_sound_out_close()) {
    std::snprintf(line, sizeof line,
                  "murov: the sound output %s is incomplete: writing it failed (is the disk full?)",
                  run_options.sound_out);
    platform_print_error(line);
    exit_code = 1;
  }
  if (run_options.timedemo) report_timedemo();
  write_settings_file();
  platform_capture_mouse(0);
  stop_scene();
  platform_silence();
  platform_release_window();
  platform_time_end_period(1);
  return exit_code;
}

int run_main_loop() {
  shell.loop_start_us = platform_real_time_us();
  for (;;) {
    if (shell.running == 0) return exit_sequence();
    int32_t message;
    while (platform_peek_message(&message)) {
      if (message == PLATFORM_MSG_QUIT) return exit_sequence();
      if (message == PLATFORM_MSG_DESTROY) window_destroyed();
    }
    uint32_t now = platform_ticks();
    if (ticks_since(now, shell.last_frame_tick) < shell.frame_interval_ms) {
      platform_sleep(1);
      continue;
    }
    // A demo's last frame ends the run; a demo without frames runs none.
    if (demo_finished()) {
      shell.running = 0;
      continue;
    }
    shell.last_frame_tick = now;
    run_frame();
    shell.frames_run += 1;
    shell.frames_played += 1;
    if (run_options.frame_limit_set && shell.frames_played >= run_options.frame_limit) {
      shell.running = 0;
    }
    if (demo_finished()) shell.running = 0;
  }
}

int process_entry(int argc, char** argv) {
  platform_set_args(argc, argv);
  platform_find_data_dir();
  int32_t parsed = parse_run_options(argc, argv);
  if (parsed == RUN_OPTIONS_EXIT) return 0;
  if (parsed == RUN_OPTIONS_ERROR) return 2;

  // An installed game keeps its recordings in the user's data directory (unless the run is
  // portable) and finds a demo there that the current directory does not hold.
  platform_use_portable_data(portable_run(run_options.headless));
  char demo_path[PLATFORM_DIR_SIZE];
  char record_path[PLATFORM_DIR_SIZE];
  const char* playdemo = run_options.playdemo;
  if (playdemo != nullptr && !file_exists(playdemo) &&
      platform_user_file_path(playdemo, demo_path, sizeof demo_path, 0)) {
    playdemo = demo_path;
  }
  const char* record = run_options.record;
  if (record != nullptr && platform_user_file_path(record, record_path, sizeof record_path, 1)) {
    record = record_path;
  }

  char line[DEMO_ERROR_SIZE + 300];
  if (playdemo != nullptr && !demo_load_file(playdemo)) {
    std::snprintf(line, sizeof line, "murov: demo %s: %s", run_options.playdemo, demo.error);
    platform_print_error(line);
    return 2;
  }
  if (record != nullptr && !demo_record_open(record)) {
    char shown[PLATFORM_DIR_SIZE];
    if (!platform_absolute_path(record, shown, sizeof shown)) {
      std::snprintf(shown, sizeof shown, "%s", record);
    }
    char record_line[PLATFORM_DIR_SIZE + 40];
    std::snprintf(record_line, sizeof record_line, "murov: cannot write the demo file %s", shown);
    platform_print_error(record_line);
    return 2;
  }
  if (run_options.sound_log != nullptr && !open_sound_log(run_options.sound_log)) {
    std::snprintf(line, sizeof line, "murov: cannot write the sound log %s", run_options.sound_log);
    platform_print_error(line);
    demo_record_close();
    return 2;
  }
  if (run_options.sound_out != nullptr && !platform_sound_out_open(run_options.sound_out)) {
    std::snprintf(line, sizeof line, "murov: cannot write the sound output %s",
                  run_options.sound_out);
    platform_print_error(line);
    close_sound_log();
    demo_record_close();
    return 2;
  }
  platform_use_headless(run_options.headless);
  if (run_options.tick_start_set) platform_set_ticks(run_options.tick_start);
  if (run_options.frame_limit_set && run_options.frame_limit == 0) shell.running = 0;

  int32_t started = start_up();
  if (started == START_UP_REFUSED) {
    demo_record_close();
    return 2;
  }
  if (started == START_UP_NO_WINDOW) {
    platform_print_error("murov: no display is available (set DISPLAY, or run with --headless)");
    demo_record_close();
    close_sound_log();
    platform_silence();
    platform_time_end_period(1);
    return 1;
  }
  return run_main_loop();
}
