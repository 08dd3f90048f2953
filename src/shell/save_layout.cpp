// The descriptions of the structs a save game holds, one table per struct in the order of
// its fields. A field added, removed, moved or resized in a saved struct fails to compile
// here until its table says so, and then the save layout word changes with it.
#include "shell/save_layout.h"

#include <array>
#include <cstring>
#include <iterator>

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "shell/save_game.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

// Describes the memory layout of the saved structs as constant tables and folds them into one
// CRC-32, by which a save from a build with another layout is told apart. DESCRIBE ties a struct's
// size, alignment and field table into a SavedStruct; save_layout_word walks those through
// crc_struct, which goes down into element structs. compose_save stores the word in the header and
// check_save compares it before any block is copied, since the blocks travel as raw bytes. Names
// count too: renaming a field refuses older saves although the bytes are the same, while a change
// of meaning alone leaves the word as it was.
#define DESCRIBE(T, NAME, FIELDS) \
  CHECK_SAVED_FIELDS(T, FIELDS);  \
  constexpr SavedStruct NAME = {sizeof(T), alignof(T), FIELDS, std::size(FIELDS)}

namespace {

// clang-format off
constexpr SavedField ENTITY_RECORD_FIELDS[] = {
    SAVED_FIELD(EntityRecord, x),       SAVED_FIELD(EntityRecord, y),
    SAVED_FIELD(EntityRecord, texture), SAVED_FIELD(EntityRecord, scale),
    SAVED_FIELD(EntityRecord, distance2), SAVED_FIELD(EntityRecord, behaviour),
};

// The record is copied whole, so spare has its bytes in the file like the other fields. On a load,
// level_name must have its terminator inside the array in every record of world.portals, those
// past portal_count included, or the save is refused as unfit.
constexpr SavedField PORTAL_RECORD_FIELDS[] = {
    SAVED_FIELD(PortalRecord, cell_x),     SAVED_FIELD(PortalRecord, cell_y),
    SAVED_FIELD(PortalRecord, level_name), SAVED_FIELD(PortalRecord, dest_x),
    SAVED_FIELD(PortalRecord, dest_y),     SAVED_FIELD(PortalRecord, dest_angle),
    SAVED_FIELD(PortalRecord, fade),       SAVED_FIELD(PortalRecord, spare),
};

constexpr SavedField LIGHT_SOURCE_FIELDS[] = {
    SAVED_FIELD(LightSource, x),         SAVED_FIELD(LightSource, y),
    SAVED_FIELD(LightSource, radius),    SAVED_FIELD(LightSource, intensity),
    SAVED_FIELD(LightSource, current_intensity), SAVED_FIELD(LightSource, type),
    SAVED_FIELD(LightSource, flags),     SAVED_FIELD(LightSource, color),
    SAVED_FIELD(LightSource, decay),     SAVED_FIELD(LightSource, reserved),
};

constexpr SavedField LIGHT_FRAME_FIELDS[] = {
    SAVED_FIELD(LightFrame, active), SAVED_FIELD(LightFrame, blocked_before),
};

constexpr SavedField SCENE_EVENT_FIELDS[] = {
    SAVED_FIELD(SceneEvent, time), SAVED_FIELD(SceneEvent, type), SAVED_FIELD(SceneEvent, flags),
    SAVED_FIELD(SceneEvent, arg1), SAVED_FIELD(SceneEvent, arg2), SAVED_FIELD(SceneEvent, arg3),
};

// A load looks for the terminator in every entry of scene_texts, also past scene_text_count, so
// unused entries must hold terminated text too.
constexpr SavedField SCENE_TEXT_FIELDS[] = {SAVED_FIELD(SceneText, text)};

// The progress is saved beside both ends and the duration, so a camera move half done at the save
// has what it needs to go on.
constexpr SavedField CAMERA_MOVE_FIELDS[] = {
    SAVED_FIELD(CameraMove, start_x),  SAVED_FIELD(CameraMove, start_y),
    SAVED_FIELD(CameraMove, target_x), SAVED_FIELD(CameraMove, target_y),
    SAVED_FIELD(CameraMove, duration), SAVED_FIELD(CameraMove, elapsed),
};

constexpr SavedField CAMERA_TURN_FIELDS[] = {
    SAVED_FIELD(CameraTurn, start),    SAVED_FIELD(CameraTurn, delta),
    SAVED_FIELD(CameraTurn, duration), SAVED_FIELD(CameraTurn, elapsed),
};

constexpr SavedField FADE_RAMP_FIELDS[] = {
    SAVED_FIELD(FadeRamp, start),    SAVED_FIELD(FadeRamp, target),
    SAVED_FIELD(FadeRamp, duration), SAVED_FIELD(FadeRamp, elapsed),
};
// clang-format on

}  // namespace

// These stand outside the unnamed namespace because other files take their addresses, as
// saved_blocks does with SAVED_EXTRAS. The field tables can stay private: a SavedStruct points to
// its table and carries the count.
DESCRIBE(EntityRecord, SAVED_ENTITY_RECORD, ENTITY_RECORD_FIELDS);
DESCRIBE(PortalRecord, SAVED_PORTAL_RECORD, PORTAL_RECORD_FIELDS);
DESCRIBE(LightSource, SAVED_LIGHT_SOURCE, LIGHT_SOURCE_FIELDS);
DESCRIBE(LightFrame, SAVED_LIGHT_FRAME, LIGHT_FRAME_FIELDS);
DESCRIBE(SceneEvent, SAVED_SCENE_EVENT, SCENE_EVENT_FIELDS);
DESCRIBE(SceneText, SAVED_SCENE_TEXT, SCENE_TEXT_FIELDS);
DESCRIBE(CameraMove, SAVED_CAMERA_MOVE, CAMERA_MOVE_FIELDS);
DESCRIBE(CameraTurn, SAVED_CAMERA_TURN, CAMERA_TURN_FIELDS);
DESCRIBE(FadeRamp, SAVED_FADE_RAMP, FADE_RAMP_FIELDS);

namespace {

// clang-format off
constexpr SavedField WORLD_STATE_FIELDS[] = {
    SAVED_FIELD(WorldState, tiles),
    SAVED_FIELD(WorldState, entities),
    SAVED_FIELD(WorldState, entity_count),
    SAVED_FIELD(WorldState, portals),
    SAVED_FIELD(WorldState, portal_count),
    SAVED_FIELD(WorldState, ceiling_color),
    SAVED_FIELD(WorldState, floor_color),
    SAVED_FIELD(WorldState, last_cell),
    SAVED_FIELD(WorldState, load_error_timer),
    SAVED_FIELD(WorldState, transition_state),
    SAVED_FIELD(WorldState, transition_fade),
    SAVED_FIELD(WorldState, pending_level_name),
    SAVED_FIELD(WorldState, pending_x),
    SAVED_FIELD(WorldState, pending_y),
    SAVED_FIELD(WorldState, pending_angle),
    SAVED_FIELD(WorldState, movement_blocked),
    SAVED_FIELD(WorldState, level_path),
};

constexpr SavedField PLAYER_FIELDS[] = {
    SAVED_FIELD(Player, x),          SAVED_FIELD(Player, y),
    SAVED_FIELD(Player, angle),      SAVED_FIELD(Player, walk_speed),
    SAVED_FIELD(Player, run_speed),  SAVED_FIELD(Player, turn_speed),
    SAVED_FIELD(Player, collision_radius),
};

constexpr SavedField PLAYER_STATS_FIELDS[] = {
    SAVED_FIELD(PlayerStats, health),          SAVED_FIELD(PlayerStats, max_health),
    SAVED_FIELD(PlayerStats, ammo),            SAVED_FIELD(PlayerStats, max_ammo),
    SAVED_FIELD(PlayerStats, score),           SAVED_FIELD(PlayerStats, keys),
    SAVED_FIELD(PlayerStats, weapon_cooldown), SAVED_FIELD(PlayerStats, muzzle_flash_timer),
    SAVED_FIELD(PlayerStats, damage_flash_timer), SAVED_FIELD(PlayerStats, dead),
};

// current_weapon is the one option with a range check on load: -1 to 2, where -1 means none.
constexpr SavedField GAME_OPTIONS_FIELDS[] = {
    SAVED_FIELD(GameOptions, weapons_enabled), SAVED_FIELD(GameOptions, hud_debug),
    SAVED_FIELD(GameOptions, weapons_shown),   SAVED_FIELD(GameOptions, crosshair_on),
    SAVED_FIELD(GameOptions, current_weapon),
};

// The latches of the save and load keys are not here: they live in SaveGameState, which has no
// table, so a load does not overwrite them.
constexpr SavedField INPUT_STATE_FIELDS[] = {
    SAVED_FIELD(InputState, move_forward),       SAVED_FIELD(InputState, move_backward),
    SAVED_FIELD(InputState, strafe_left),        SAVED_FIELD(InputState, strafe_right),
    SAVED_FIELD(InputState, turn_left),          SAVED_FIELD(InputState, turn_right),
    SAVED_FIELD(InputState, run_held),           SAVED_FIELD(InputState, use_pressed),
    SAVED_FIELD(InputState, fire_pressed),       SAVED_FIELD(InputState, screenshot_pressed),
    SAVED_FIELD(InputState, scene_pressed),      SAVED_FIELD(InputState, skip_pressed),
    SAVED_FIELD(InputState, restart_pressed),    SAVED_FIELD(InputState, minimap_on),
    SAVED_FIELD(InputState, paused),             SAVED_FIELD(InputState, latch_use),
    SAVED_FIELD(InputState, latch_fire),         SAVED_FIELD(InputState, latch_screenshot),
    SAVED_FIELD(InputState, latch_scene),        SAVED_FIELD(InputState, latch_skip),
    SAVED_FIELD(InputState, latch_restart),      SAVED_FIELD(InputState, latch_minimap),
    SAVED_FIELD(InputState, latch_pause),        SAVED_FIELD(InputState, latch_hud),
    SAVED_FIELD(InputState, latch_flashlight),   SAVED_FIELD(InputState, latch_light_mode),
    SAVED_FIELD(InputState, latch_menu),         SAVED_FIELD(InputState, latch_volume_down),
    SAVED_FIELD(InputState, latch_volume_up),    SAVED_FIELD(InputState, mouse_turn),
};

constexpr SavedField ENTITY_STATE_FIELDS[] = {
    SAVED_FIELD(EntityState, kind),  SAVED_FIELD(EntityState, health),
    SAVED_FIELD(EntityState, state), SAVED_FIELD(EntityState, timer),
    SAVED_FIELD(EntityState, speed), SAVED_FIELD(EntityState, sight_range),
};

// The lightmap is saved as it stands; load_save_bytes copies it back with the rest of the block
// and calls nothing to rebuild it. light_mode must lie from 0 to LIGHT_MODE_COUNT - 1 or the load
// is undone.
constexpr SavedField LIGHT_STATE_FIELDS[] = {
    SAVED_FIELD(LightState, light_mode),
    SAVED_FIELD(LightState, ambient_level),
    SAVED_FIELD(LightState, flashlight_on),
    SAVED_FIELD(LightState, flashlight_range),
    SAVED_FIELD(LightState, flashlight_intensity),
    SAVED_FIELD(LightState, flashlight_cone),
    SAVED_FIELD(LightState, light_clock),
    SAVED_FIELD(LightState, light_slots),
    SAVED_FIELD(LightState, lightmap),
    SAVED_FIELD(LightState, frame),
};

// scene_next may equal scene_event_count, the place after the last event, but not exceed it;
// game_fits_its_tables puts the old blocks back otherwise.
constexpr SavedField SCENE_STATE_FIELDS[] = {
    SAVED_FIELD(SceneState, scene_events),
    SAVED_FIELD(SceneState, scene_texts),
    SAVED_FIELD(SceneState, scene_event_count),
    SAVED_FIELD(SceneState, scene_text_count),
    SAVED_FIELD(SceneState, scene_flags),
    SAVED_FIELD(SceneState, scene_pending),
    SAVED_FIELD(SceneState, scene_playing),
    SAVED_FIELD(SceneState, scene_clock),
    SAVED_FIELD(SceneState, scene_next),
    SAVED_FIELD(SceneState, scene_wait),
    SAVED_FIELD(SceneState, subtitle_index),
    SAVED_FIELD(SceneState, subtitle_end),
    SAVED_FIELD(SceneState, fade_level),
    SAVED_FIELD(SceneState, camera_move),
    SAVED_FIELD(SceneState, camera_turn),
    SAVED_FIELD(SceneState, fade_ramp),
};

constexpr SavedField TOAST_STATE_FIELDS[] = {
    SAVED_FIELD(ToastState, toast_text),
    SAVED_FIELD(ToastState, toast_timer),
    SAVED_FIELD(ToastState, toast_colour),
};

// Unlike the other structs this one is no block of the state table: take_extras fills it and it
// goes last in the payload. Its times are spans, not tick stamps, because the tick count of
// another run means nothing here; put_back_extras subtracts them from the current ticks.
constexpr SavedField SAVE_EXTRAS_FIELDS[] = {
    SAVED_FIELD(SaveExtras, frames_run),    SAVED_FIELD(SaveExtras, fps_value),
    SAVED_FIELD(SaveExtras, fps_frames),    SAVED_FIELD(SaveExtras, fps_window_ms),
    SAVED_FIELD(SaveExtras, sound_file),    SAVED_FIELD(SaveExtras, sound_loop),
    SAVED_FIELD(SaveExtras, sound_elapsed_ms),
    SAVED_FIELD(SaveExtras, episode_name),  SAVED_FIELD(SaveExtras, episode_version),
    SAVED_FIELD(SaveExtras, episode_levels),
};
// clang-format on

}  // namespace

DESCRIBE(WorldState, SAVED_WORLD_STATE, WORLD_STATE_FIELDS);
DESCRIBE(Player, SAVED_PLAYER, PLAYER_FIELDS);
DESCRIBE(PlayerStats, SAVED_PLAYER_STATS, PLAYER_STATS_FIELDS);
DESCRIBE(GameOptions, SAVED_GAME_OPTIONS, GAME_OPTIONS_FIELDS);
DESCRIBE(InputState, SAVED_INPUT_STATE, INPUT_STATE_FIELDS);
DESCRIBE(EntityState, SAVED_ENTITY_STATE, ENTITY_STATE_FIELDS);
DESCRIBE(LightState, SAVED_LIGHT_STATE, LIGHT_STATE_FIELDS);
DESCRIBE(SceneState, SAVED_SCENE_STATE, SCENE_STATE_FIELDS);
DESCRIBE(ToastState, SAVED_TOAST_STATE, TOAST_STATE_FIELDS);
DESCRIBE(SaveExtras, SAVED_EXTRAS, SAVE_EXTRAS_FIELDS);

namespace {

// Built at compile time, so no start-up order can lead to a checksum over an unfilled table.
constexpr std::array<uint32_t, 256> CRC_TABLE = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shifts take one byte through the reflected CRC-32 polynomial. For i = 128 seven shifts
    // bring the bit down to 1 and the eighth gives 0xEDB88320, which is table[128].
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// Feeds the value low byte first whatever the host's byte order, so 280 goes in as 18 01 00 00 in
// hex and the word does not depend on the machine.
uint32_t crc_u32(uint32_t v, uint32_t crc) {
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
  return save_crc32(bytes, 4, crc);
}

uint32_t crc_name(const char* name, uint32_t crc) {
  // The terminator is counted in, so that neighbouring names cannot run together: "ab" then "c"
  // differs from "a" then "bc".
  return save_crc32(name, static_cast<uint32_t>(std::strlen(name)) + 1, crc);
}

// A struct's size and its fields, each with the fields of its element struct.
uint32_t crc_struct(const SavedStruct& s, uint32_t crc) {
  // Size and field count go in ahead of the fields, so padding added at the end changes the word
  // even when no field moved. The alignment takes no part.
  crc = crc_u32(s.size, crc);
  crc = crc_u32(s.field_count, crc);
  for (uint32_t i = 0; i < s.field_count; ++i) {
    const SavedField& f = s.fields[i];
    crc = crc_name(f.name, crc);
    // The list needs a single type, hence the cast of kind. Both extents go in whatever the rank,
    // so a description must fill the unused ones the same way each time.
    for (uint32_t v :
         {f.offset, f.size, static_cast<uint32_t>(f.kind), f.rank, f.extents[0], f.extents[1]}) {
      crc = crc_u32(v, crc);
    }
    // Only what the pointer leads to is hashed, never the address, which may differ from run to
    // run. The recursion ends because a struct cannot hold itself by value.
    if (f.element != nullptr) crc = crc_struct(*f.element, crc);
  }
  return crc;
}

}  // namespace

// Can be run in pieces: passing the result for the first bytes as crc gives the same value as one
// run over both. Starting from 0, the text "123456789" gives 0xCBF43926; with n = 0 the crc comes
// back unchanged.
uint32_t save_crc32(const void* data, uint32_t n, uint32_t crc) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Undoes the complement at the end of the previous piece; for a first piece with crc 0 it gives
  // the standard start of all ones.
  crc = ~crc;
  for (uint32_t i = 0; i < n; ++i) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// The order of the blocks counts, as it is also their order in the payload: swapping two changes
// the word. Each layout must be non-null, which saved_blocks sees to by leaving out blocks without
// one. A count of 0 gives 0.
uint32_t save_layout_word(const SavedBlock* blocks, uint32_t count) {
  uint32_t crc = 0;
  for (uint32_t i = 0; i < count; ++i) {
    crc = crc_name(blocks[i].name, crc);
    crc = crc_struct(*blocks[i].layout, crc);
  }
  return crc;
}
