// Files the loader refuses: one bad file per check, each edge of the format, and the
// order in which the checks meet a file with several faults. Every refused load must
// leave the whole world, scene and light state byte for byte as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "hud/toast.h"
#include "level/level_file.h"
#include "state/input_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"

namespace {

// A level that passes, with something in every section for a case to spoil.
LevelBuilder rich_level() {
  // The cases below name records by index, so the order and number of entries here are part of the
  // table: 2 entities, 2 portals, 2 texts, 9 events and 2 lights. Adding one shifts the expected
  // records and the sizes in the file size cases.
  LevelBuilder l;
  // These four cells give the position checks something to hit: a wall, glass, a code-10 cell that
  // needs a portal, and an open door, on which a portal is allowed.
  l.tile(10, 10, 1).tile(12, 12, TILE_GLASS).tile(3, 3, TILE_PORTAL).tile(4, 4, TILE_DOOR_OPEN);
  l.entity(100, 100, 10).entity(200, 300, 11, 0x20000);
  // Portal 0 covers the code-10 cell at (3, 3) and portal 1 stands on the open door at (4, 4).
  // Moving portal 0 without its tile would leave that cell uncovered and make the base level fail.
  l.portal(3, 3, "level2.dat", 5, 5, 0, 1).portal(4, 4, "other.dat", 1, 1, 128, 0);
  // Text 0 is the subtitle of event 0 and shows that a line break is allowed. Text 1 is the sound
  // name of event 1 and so has to be a plain .wav name.
  l.text("Hello\nworld").text("door.wav");
  // Times may repeat but must not fall, and the end event has to be the last one. The one flag set
  // is on the sound event; the same flag on a wait is refused.
  l.event(0, SCENE_SHOW_SUBTITLE, 0, 60)           // 0
      .event(0, SCENE_PLAY_SOUND, 1, 0, 0, 1)      // 1
      .event(10, SCENE_MOVE_CAMERA, 500, 500, 30)  // 2
      .event(20, SCENE_TURN_CAMERA, 128, 20)       // 3
      .event(30, SCENE_SET_FADE, 16, 10)           // 4
      .event(40, SCENE_WAIT, 5)                    // 5
      .event(50, SCENE_HIDE_SUBTITLE)              // 6
      .event(60, SCENE_ENTER_PORTAL, 0)            // 7
      .event(70, SCENE_END);                       // 8
  l.scene_flags = 1;
  // Field order is mode, ambient level, flashlight on, range, intensity, cone, marker, reserved.
  // The marker has to be 1 and the reserved field 0.
  l.light_config = LightConfig{2, 50, 1, 500, 200, 40, 1, 0};
  // The first light carries flags 7, the largest value that passes, since 8 is refused. Types 1
  // and 4 are accepted in a file, while 2, 3 and 5 are not.
  l.light(300, 300, 256, 200, 1, 7, 0xFFEEDD).light(1000, 900, 128, 100, 4, 1, 0x0000FF);
  // Fills the map with varied greys whose top byte stays 0, as entries from 0x01000000 up are
  // refused. Entry 700 is (4900 & 0xFF) = 0x24, so 0x242424.
  for (uint32_t i = 0; i < 1024; ++i) l.lightmap[i] = ((i * 7) & 0xFF) * 0x010101u;
  return l;
}

// One refused load: the change that spoils rich_level, the start passed to the loader, and the
// check, record and value the refusal has to report.
struct BadFile {
  const char* name;
  int32_t check;
  // Index of the faulty record within its own table, or -1 when the fault belongs to the header,
  // the light configuration, the scene flags, the file size or the start. For tiles and uncovered
  // portal cells it is row * 32 + column.
  int32_t record;
  // The offending number as unsigned bits, so -1 is 0xFFFFFFFF and -5 is 0xFFFFFFFB. Some checks
  // report something derived: a file size check gives the actual size, a bad name its length
  // ("door.dat" is 8), and the end time check the sum 65000 + 600 = 65600.
  uint32_t value;
  // A plain function pointer, so the lambdas in the table cannot capture anything. It changes the
  // builder before the bytes are made and can set a count that disagrees with the records.
  void (*edit)(LevelBuilder&);
  void (*patch)(std::string&) = nullptr;  // applied to the built bytes
  // A column of -1 takes the start from the header. Other values are a portal's destination and
  // are checked as given: -2 is refused as a column, and so is row -1 when the column is 0.
  int32_t start_x = -1;
  int32_t start_y = -1;
  int32_t start_angle = 0;
};

using L = LevelBuilder;
// Leaves the level as it is, for cases whose fault lies in the patched bytes or in the start
// arguments alone.
void keep(LevelBuilder&) {}

// Cases called "x before y" hold two faults and expect the earlier check, which fixes the order.
// The sizes add up from 38 header bytes and 1024 tiles, 1062 together: 24 per entity, 42 per
// portal, 16 per event, 96 per text and 40 per light. Version 5 adds 32 bytes of light
// configuration and 4096 of lightmap, hence 5190. Version 1 stores entity positions in 16.16 fixed
// point, so 0x7FF0000 is 2047 and passes while 0x8000000 is 2048 and fails; from version 2 on they
// are whole units.
const BadFile BAD_FILES[] = {
    // The file and the header, in check order.
    {"header cut short", LEVEL_CHECK_HEADER_READ, -1, 37, keep,
     [](std::string& b) { b.resize(37); }},
    {"empty file", LEVEL_CHECK_HEADER_READ, -1, 0, keep, [](std::string& b) { b.clear(); }},
    {"magic", LEVEL_CHECK_MAGIC, -1, 0x5352554D, [](L& l) { l.magic[3] = 'S'; }},
    {"version 0", LEVEL_CHECK_VERSION, -1, 0, [](L& l) { l.version = 0; }},
    {"version 6", LEVEL_CHECK_VERSION, -1, 6, [](L& l) { l.version = 6; }},
    {"width 31", LEVEL_CHECK_WIDTH, -1, 31, [](L& l) { l.width = 31; }},
    {"height 64", LEVEL_CHECK_HEIGHT, -1, 64, [](L& l) { l.height = 64; }},
    {"spawn_x 32", LEVEL_CHECK_SPAWN_X, -1, 32, [](L& l) { l.spawn_x = 32; }},
    {"spawn_y 32", LEVEL_CHECK_SPAWN_Y, -1, 32, [](L& l) { l.spawn_y = 32; }},
    {"spawn_angle 512", LEVEL_CHECK_SPAWN_ANGLE, -1, 512, [](L& l) { l.spawn_angle = 512; }},
    {"entity_count 33", LEVEL_CHECK_ENTITY_COUNT, -1, 33, [](L& l) { l.entity_count = 33; }},
    {"portal_count 17", LEVEL_CHECK_PORTAL_COUNT, -1, 17, [](L& l) { l.portal_count = 17; }},
    {"scene_event_count 129", LEVEL_CHECK_SCENE_EVENT_COUNT, -1, 129,
     [](L& l) { l.scene_event_count = 129; }},
    {"scene_text_count 33", LEVEL_CHECK_SCENE_TEXT_COUNT, -1, 33,
     [](L& l) { l.scene_text_count = 33; }},
    {"reserved 1 in version 5", LEVEL_CHECK_HEADER_RESERVED, -1, 1, [](L& l) { l.reserved = 1; }},
    {"light_count 14", LEVEL_CHECK_LIGHT_COUNT, -1, 14, [](L& l) { l.light_count = 14; }},
    {"spawn checked even when a portal gives the start", LEVEL_CHECK_SPAWN_X, -1, 32,
     [](L& l) { l.spawn_x = 32; }, nullptr, 5, 5, 0},
    {"version before width", LEVEL_CHECK_VERSION, -1, 9,
     [](L& l) { l.version = 9; l.width = 0; }},
    {"spawn before counts", LEVEL_CHECK_SPAWN_ANGLE, -1, 600,
     [](L& l) { l.spawn_angle = 600; l.entity_count = 40; l.light_count = 20; }},
    {"reserved before light_count", LEVEL_CHECK_HEADER_RESERVED, -1, 2,
     [](L& l) { l.reserved = 2; l.light_count = 14; }},
    {"counts before the size", LEVEL_CHECK_PORTAL_COUNT, -1, 20,
     [](L& l) { l.portal_count = 20; }, [](std::string& b) { b.resize(100); }},

    // The size formula.
    {"one byte longer", LEVEL_CHECK_FILE_SIZE, -1, 5190 + 48 + 84 + 144 + 192 + 80 + 1, keep,
     [](std::string& b) { b.push_back(0); }},
    {"one byte shorter", LEVEL_CHECK_FILE_SIZE, -1, 5190 + 48 + 84 + 144 + 192 + 80 - 1, keep,
     [](std::string& b) { b.pop_back(); }},
    {"version 1 counts no portal records", LEVEL_CHECK_FILE_SIZE, -1, 1062 + 48 + 84,
     [](L& l) { l.version = 1; }, [](std::string& b) { b.append(84, '\0'); }},
    {"version 4 has no light data", LEVEL_CHECK_FILE_SIZE, -1, 1062 + 48 + 84 + 144 + 192 + 4208,
     [](L& l) { l.version = 4; }, [](std::string& b) { b.append(4208, '\0'); }},
    {"counts larger than the records", LEVEL_CHECK_FILE_SIZE, -1, 5190 + 48 + 84 + 144 + 192 + 80,
     [](L& l) { l.entity_count = 3; }},

    // Light configuration, light sources and the Lightmap.
    {"light_mode 3", LEVEL_CHECK_LIGHT_MODE, -1, 3, [](L& l) { l.light_config.light_mode = 3; }},
    {"ambient_level 256", LEVEL_CHECK_AMBIENT_LEVEL, -1, 256,
     [](L& l) { l.light_config.ambient_level = 256; }},
    {"flashlight_on 2", LEVEL_CHECK_FLASHLIGHT_ON, -1, 2,
     [](L& l) { l.light_config.flashlight_on = 2; }},
    {"flashlight_range 31", LEVEL_CHECK_FLASHLIGHT_RANGE, -1, 31,
     [](L& l) { l.light_config.flashlight_range = 31; }},
    {"flashlight_range 2049", LEVEL_CHECK_FLASHLIGHT_RANGE, -1, 2049,
     [](L& l) { l.light_config.flashlight_range = 2049; }},
    {"flashlight_intensity 256", LEVEL_CHECK_FLASHLIGHT_INTENSITY, -1, 256,
     [](L& l) { l.light_config.flashlight_intensity = 256; }},
    {"flashlight_cone 0", LEVEL_CHECK_FLASHLIGHT_CONE, -1, 0,
     [](L& l) { l.light_config.flashlight_cone = 0; }},
    {"flashlight_cone 97", LEVEL_CHECK_FLASHLIGHT_CONE, -1, 97,
     [](L& l) { l.light_config.flashlight_cone = 97; }},
    {"marker 0", LEVEL_CHECK_LIGHT_MARKER, -1, 0, [](L& l) { l.light_config.marker = 0; }},
    {"marker 2", LEVEL_CHECK_LIGHT_MARKER, -1, 2, [](L& l) { l.light_config.marker = 2; }},
    {"config reserved 1", LEVEL_CHECK_LIGHT_RESERVED, -1, 1,
     [](L& l) { l.light_config.reserved = 1; }},
    {"light x 2048", LEVEL_CHECK_LIGHT_X, 1, 2048, [](L& l) { l.lights[1].x = 2048; }},
    {"light x -1", LEVEL_CHECK_LIGHT_X, 0, 0xFFFFFFFF, [](L& l) { l.lights[0].x = -1; }},
    {"light y 2048", LEVEL_CHECK_LIGHT_Y, 1, 2048, [](L& l) { l.lights[1].y = 2048; }},
    {"light radius 0", LEVEL_CHECK_LIGHT_RADIUS, 0, 0, [](L& l) { l.lights[0].radius = 0; }},
    {"light radius 2049", LEVEL_CHECK_LIGHT_RADIUS, 1, 2049,
     [](L& l) { l.lights[1].radius = 2049; }},
    {"light intensity 256", LEVEL_CHECK_LIGHT_INTENSITY, 1, 256,
     [](L& l) { l.lights[1].intensity = 256; }},
    {"light current_intensity 256", LEVEL_CHECK_LIGHT_CURRENT_INTENSITY, 0, 256,
     [](L& l) { l.lights[0].current_intensity = 256; }},
    {"light type 2", LEVEL_CHECK_LIGHT_TYPE, 0, 2, [](L& l) { l.lights[0].type = 2; }},
    {"light type 3 (fading)", LEVEL_CHECK_LIGHT_TYPE, 1, 3, [](L& l) { l.lights[1].type = 3; }},
    {"light type 5", LEVEL_CHECK_LIGHT_TYPE, 0, 5, [](L& l) { l.lights[0].type = 5; }},
    {"light flags 8", LEVEL_CHECK_LIGHT_FLAGS, 0, 8, [](L& l) { l.lights[0].flags = 8; }},
    {"light color 0x1000000", LEVEL_CHECK_LIGHT_COLOR, 1, 0x1000000,
     [](L& l) { l.lights[1].color = 0x1000000; }},
    {"lightmap entry 0x01000000", LEVEL_CHECK_LIGHTMAP_ENTRY, 700, 0x01000000,
     [](L& l) { l.lightmap[700] = 0x01000000; }},
    {"lights before the scene", LEVEL_CHECK_LIGHT_MODE, -1, 7,
     [](L& l) { l.light_config.light_mode = 7; l.scene_flags = 2; }},
    {"lightmap before the scene", LEVEL_CHECK_LIGHTMAP_ENTRY, 0, 0xFF000000,
     [](L& l) { l.lightmap[0] = 0xFF000000; l.events[0].time = 99; }},

    // The scene.
    {"scene_flags 2", LEVEL_CHECK_SCENE_FLAGS, -1, 2, [](L& l) { l.scene_flags = 2; }},
    {"text without NUL", LEVEL_CHECK_TEXT_UNTERMINATED, 0, 0,
     [](L& l) { l.texts[0] = std::string(96, 'x'); }},
    {"text with a tab and no NUL", LEVEL_CHECK_TEXT_UNTERMINATED, 0, 0,
     [](L& l) { l.texts[0] = "a\tb" + std::string(93, 'x'); }},
    {"text with a tab", LEVEL_CHECK_TEXT_BYTE, 1, 9,
     [](L& l) { l.texts[1] = L::text_field("a\tb"); }},
    {"text with 0x1F", LEVEL_CHECK_TEXT_BYTE, 0, 0x1F,
     [](L& l) { l.texts[0] = L::text_field("Hello\x1F"); }},
    {"times 10, 5", LEVEL_CHECK_EVENT_TIME_ORDER, 3, 5, [](L& l) { l.events[3].time = 5; }},
    {"type 9", LEVEL_CHECK_EVENT_TYPE, 2, 9, [](L& l) { l.events[2].type = 9; }},
    {"flags 1 on a wait", LEVEL_CHECK_EVENT_FLAGS, 5, 1, [](L& l) { l.events[5].flags = 1; }},
    {"flags 2 on play_sound", LEVEL_CHECK_EVENT_FLAGS, 1, 2, [](L& l) { l.events[1].flags = 2; }},
    {"end_scene not last", LEVEL_CHECK_END_NOT_LAST, 0, 0,
     [](L& l) { l.events[0].type = SCENE_END; }},
    {"last event not end_scene", LEVEL_CHECK_LAST_NOT_END, 7, SCENE_ENTER_PORTAL,
     [](L& l) { l.events.pop_back(); }},
    {"wait 3601", LEVEL_CHECK_WAIT_FRAMES, 5, 3601, [](L& l) { l.events[5].arg1 = 3601; }},
    {"move_camera x 2048", LEVEL_CHECK_MOVE_X, 2, 2048, [](L& l) { l.events[2].arg1 = 2048; }},
    {"move_camera x -1", LEVEL_CHECK_MOVE_X, 2, 0xFFFFFFFF, [](L& l) { l.events[2].arg1 = -1; }},
    {"move_camera y 2048", LEVEL_CHECK_MOVE_Y, 2, 2048, [](L& l) { l.events[2].arg2 = 2048; }},
    {"move_camera into a wall", LEVEL_CHECK_MOVE_TILE, 2, 1,
     [](L& l) { l.events[2].arg1 = 10 * 64 + 63; l.events[2].arg2 = 10 * 64; }},
    {"move_camera into glass", LEVEL_CHECK_MOVE_TILE, 2, TILE_GLASS,
     [](L& l) { l.events[2].arg1 = 12 * 64; l.events[2].arg2 = 12 * 64 + 1; }},
    {"move_camera 3601 frames", LEVEL_CHECK_MOVE_FRAMES, 2, 3601,
     [](L& l) { l.events[2].arg3 = 3601; }},
    {"turn_camera angle 512", LEVEL_CHECK_TURN_ANGLE, 3, 512, [](L& l) { l.events[3].arg1 = 512; }},
    {"turn_camera 3601 frames", LEVEL_CHECK_TURN_FRAMES, 3, 3601,
     [](L& l) { l.events[3].arg2 = 3601; }},
    {"subtitle text index = text count", LEVEL_CHECK_SUBTITLE_TEXT, 0, 2,
     [](L& l) { l.events[0].arg1 = 2; }},
    {"subtitle 3601 frames", LEVEL_CHECK_SUBTITLE_FRAMES, 0, 3601,
     [](L& l) { l.events[0].arg2 = 3601; }},
    {"sound text index = text count", LEVEL_CHECK_SOUND_TEXT, 1, 2,
     [](L& l) { l.events[1].arg1 = 2; }},
    {"sound text index -2", LEVEL_CHECK_SOUND_TEXT, 1, 0xFFFFFFFE,
     [](L& l) { l.events[1].arg1 = -2; }},
    {"sound name not .wav", LEVEL_CHECK_SOUND_NAME, 1, 8,
     [](L& l) { l.texts[1] = L::text_field("door.dat"); }},
    {"sound name with a folder", LEVEL_CHECK_SOUND_NAME, 1, 12,
     [](L& l) { l.texts[1] = L::text_field("sfx/door.wav"); }},
    {"set_fade 17", LEVEL_CHECK_FADE_LEVEL, 4, 17, [](L& l) { l.events[4].arg1 = 17; }},
    {"set_fade 3601 frames", LEVEL_CHECK_FADE_FRAMES, 4, 3601,
     [](L& l) { l.events[4].arg2 = 3601; }},
    {"enter_portal index = portal count", LEVEL_CHECK_PORTAL_INDEX, 7, 2,
     [](L& l) { l.events[7].arg1 = 2; }},
    {"a 600-frame wait at 65000", LEVEL_CHECK_EVENT_END_TIME, 0, 65600,
     [](L& l) { l.events.clear(); l.event(65000, SCENE_WAIT, 600).event(65000, SCENE_END); }},
    {"a version-4 scene is checked too", LEVEL_CHECK_EVENT_TYPE, 2, 200,
     [](L& l) { l.version = 4; l.events[2].type = 200; }},
    {"scene before the tiles", LEVEL_CHECK_SCENE_FLAGS, -1, 3,
     [](L& l) { l.scene_flags = 3; l.tile(0, 0, 16); }},

    // The TileMap.
    {"tile code 16", LEVEL_CHECK_TILE_CODE, 20 * 32 + 21, 16, [](L& l) { l.tile(21, 20, 16); }},
    {"tile code 255", LEVEL_CHECK_TILE_CODE, 1023, 255, [](L& l) { l.tile(31, 31, 255); }},
    {"tiles before entities", LEVEL_CHECK_TILE_CODE, 0, 99,
     [](L& l) { l.tile(0, 0, 99); l.entities[0].texture = 99; }},

    // Entities.
    {"entity x 2048", LEVEL_CHECK_ENTITY_X, 1, 2048, [](L& l) { l.entities[1].x = 2048; }},
    {"entity x -1", LEVEL_CHECK_ENTITY_X, 0, 0xFFFFFFFF, [](L& l) { l.entities[0].x = -1; }},
    {"entity y 2048", LEVEL_CHECK_ENTITY_Y, 1, 2048, [](L& l) { l.entities[1].y = 2048; }},
    {"entity y -5", LEVEL_CHECK_ENTITY_Y, 0, 0xFFFFFFFB, [](L& l) { l.entities[0].y = -5; }},
    {"entity texture 16", LEVEL_CHECK_ENTITY_TEXTURE, 1, 16,
     [](L& l) { l.entities[1].texture = 16; }},
    {"entity scale 0x100001", LEVEL_CHECK_ENTITY_SCALE, 0, 0x100001,
     [](L& l) { l.entities[0].scale = 0x100001; }},
    {"entity scale -1", LEVEL_CHECK_ENTITY_SCALE, 1, 0xFFFFFFFF,
     [](L& l) { l.entities[1].scale = -1; }},
    {"version-1 entity with a negative x", LEVEL_CHECK_ENTITY_X, 0, 0xFFFFFFFF,
     [](L& l) { l.version = 1; l.entities[0].x = -0x10000; }},
    {"version-1 entity at x 2048.0", LEVEL_CHECK_ENTITY_X, 1, 2048,
     [](L& l) { l.version = 1; l.entities[0].x = 0x7FF0000; l.entities[1].x = 0x8000000; }},
    {"version-2 entity stored as fixed point", LEVEL_CHECK_ENTITY_X, 0, 0x00400000,
     [](L& l) { l.version = 2; l.entities[0].x = 0x00400000; }},
    {"entities before portals", LEVEL_CHECK_ENTITY_TEXTURE, 0, 40,
     [](L& l) { l.entities[0].texture = 40; l.portals[0].fade = 9; }},

    // Portals.
    {"portal cell_x 32", LEVEL_CHECK_PORTAL_CELL_X, 1, 32, [](L& l) { l.portals[1].cell_x = 32; }},
    {"portal cell_y 32", LEVEL_CHECK_PORTAL_CELL_Y, 1, 32, [](L& l) { l.portals[1].cell_y = 32; }},
    {"portal dest_x 32", LEVEL_CHECK_PORTAL_DEST_X, 0, 32, [](L& l) { l.portals[0].dest_x = 32; }},
    {"portal dest_y 32", LEVEL_CHECK_PORTAL_DEST_Y, 0, 32, [](L& l) { l.portals[0].dest_y = 32; }},
    {"portal dest_angle 512", LEVEL_CHECK_PORTAL_DEST_ANGLE, 1, 512,
     [](L& l) { l.portals[1].dest_angle = 512; }},
    {"portal fade 2", LEVEL_CHECK_PORTAL_FADE, 0, 2, [](L& l) { l.portals[0].fade = 2; }},
    {"portal name .dat", LEVEL_CHECK_PORTAL_NAME, 1, 4,
     [](L& l) { std::memcpy(l.portals[1].level_name, ".dat\0\0\0\0\0\0", 10); }},
    {"portal name x.da", LEVEL_CHECK_PORTAL_NAME, 1, 4,
     [](L& l) { std::memcpy(l.portals[1].level_name, "x.da\0\0\0\0\0\0", 10); }},
    {"portal name sub/x.dat", LEVEL_CHECK_PORTAL_NAME, 0, 9,
     [](L& l) { std::memcpy(l.portals[0].level_name, "sub/x.dat\0\0\0", 12); }},
    {"portal name with a blank after .dat", LEVEL_CHECK_PORTAL_NAME, 0, 11,
     [](L& l) { std::memcpy(l.portals[0].level_name, "level2.dat \0", 12); }},
    {"portal name field without NUL", LEVEL_CHECK_PORTAL_NAME, 1, 32,
     [](L& l) {
       // 28 letters and the 4 of ".dat" fill the 32-byte field exactly and leave no room for a
       // NUL. The ending itself is right, so the missing terminator is what gets the name refused.
       std::memset(l.portals[1].level_name, 'a', 28);
       std::memcpy(l.portals[1].level_name + 28, ".dat", 4);
     }},
    {"portal on a wall", LEVEL_CHECK_PORTAL_TILE, 1, 1,
     [](L& l) { l.portals[1].cell_x = 10; l.portals[1].cell_y = 10; }},
    {"portal on glass", LEVEL_CHECK_PORTAL_TILE, 1, TILE_GLASS,
     [](L& l) { l.portals[1].cell_x = 12; l.portals[1].cell_y = 12; }},
    {"portal on a closed door", LEVEL_CHECK_PORTAL_TILE, 1, TILE_DOOR_CLOSED,
     [](L& l) { l.tile(4, 4, TILE_DOOR_CLOSED); }},
    {"two portals on one cell", LEVEL_CHECK_PORTAL_SHARED_CELL, 1, 0,
     [](L& l) { l.portals[1].cell_x = 3; l.portals[1].cell_y = 3; }},
    {"a code-10 cell without a portal", LEVEL_CHECK_PORTAL_CELL_UNCOVERED, 21 * 32 + 20, 10,
     [](L& l) { l.tile(20, 21, TILE_PORTAL); }},
    {"version 1 cannot cover a code-10 cell", LEVEL_CHECK_PORTAL_CELL_UNCOVERED, 3 * 32 + 3, 10,
     [](L& l) { l.version = 1; l.portal_count = 2; }},
    {"portals before the code-10 cover", LEVEL_CHECK_PORTAL_FADE, 1, 5,
     [](L& l) { l.portals[1].fade = 5; l.tile(20, 21, TILE_PORTAL); }},

    // The start cell.
    {"header spawn on a wall", LEVEL_CHECK_START_TILE, -1, 1,
     [](L& l) { l.spawn_x = 10; l.spawn_y = 10; }},
    {"header spawn on glass", LEVEL_CHECK_START_TILE, -1, TILE_GLASS,
     [](L& l) { l.spawn_x = 12; l.spawn_y = 12; }},
    {"portal destination on a wall", LEVEL_CHECK_START_TILE, -1, 1, keep, nullptr, 10, 10, 0},
    {"destination column -2", LEVEL_CHECK_START_COLUMN, -1, 0xFFFFFFFE, keep, nullptr, -2, 0, 0},
    {"destination column 32", LEVEL_CHECK_START_COLUMN, -1, 32, keep, nullptr, 32, 0, 0},
    {"destination row 32", LEVEL_CHECK_START_ROW, -1, 32, keep, nullptr, 0, 32, 0},
    {"destination row -1", LEVEL_CHECK_START_ROW, -1, 0xFFFFFFFF, keep, nullptr, 0, -1, 0},
    {"destination angle 512", LEVEL_CHECK_START_ANGLE, -1, 512, keep, nullptr, 1, 1, 512},
    {"destination angle -1", LEVEL_CHECK_START_ANGLE, -1, 0xFFFFFFFF, keep, nullptr, 1, 1, -1},
    {"the code-10 cover before the start", LEVEL_CHECK_PORTAL_CELL_UNCOVERED, 0, 10,
     [](L& l) { l.tile(0, 0, TILE_PORTAL); l.spawn_x = 10; l.spawn_y = 10; }},
};

// The whole live state the loader could touch, as raw bytes.
template <typename T>
void append_bytes(std::string& out, const T& value) {
  // Copies the object representation, padding included, so a comparison makes sense only between
  // two snapshots of the same objects. T has to be a plain data type for its bytes to stand for
  // its value.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The parts have fixed sizes, so they can be joined without separators and equal strings mean
// equal parts. Toast and input are included as well, so load_level itself may not announce a
// refusal through a toast.
std::string live_state() {
  std::string out;
  append_bytes(out, world);
  append_bytes(out, player);
  append_bytes(out, stats);
  append_bytes(out, options);
  append_bytes(out, scene);
  append_bytes(out, lights);
  append_bytes(out, input);
  append_bytes(out, toast);
  return out;
}

// Puts a level in play and then moves the live state away from what a load would produce, so that
// even a partial write by a refused load shows in the snapshot.
class LevelRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    std::filesystem::create_directories("assets");
    // A level in play, with a scene running and a flash fading: all of it must survive.
    LevelBuilder current = rich_level();
    current.spawn_x = 6;
    write_file("assets/current.dat", current.bytes());
    // Also proves that the unspoiled base level passes. Without that, a case could be refused for
    // a fault in rich_level and not for its own edit.
    ASSERT_EQ(load_level("current.dat", -1, -1, 0), 1);
    // The scene and light values are set after the load, since a successful load replaces that
    // state.
    scene.scene_playing = 1;
    scene.scene_pending = 0;
    scene.scene_clock = 17;
    scene.scene_next = 3;
    scene.subtitle_index = 0;
    scene.fade_level = 5;
    scene.camera_move.duration = 30;
    // A state no file can bring in: slot 14 lies beyond the 13 lights a file may hold, and type 3
    // is refused there. The current intensity of 180 is below the full 240, as it is halfway
    // through a fade.
    lights.light_slots[14] = LightSource{100, 100, 350, 240, 180, 3, 3, 0xFFFFEE, 60, 0};
    lights.light_clock = 99;
    lights.light_mode = LIGHT_MODE_LIGHTMAP;  // as if L had been pressed
    // A running timer, so both clearing and restarting it would count as a change.
    world.load_error_timer = 33;
    // Cell (5, 5) is open floor in rich_level, so copying the tiles of a refused file over the
    // live map would undo this door.
    world.tiles[5 * 32 + 5] = TILE_DOOR_OPEN;  // a door opened in play
    world.entities[0].texture = 0;             // a picked-up item
    player.x = 1000;
    player.y = 777;
    player.angle = 300;
    // Deliberately not the player's cell: (1000, 777) lies in column 15, row 12, which is 399. A
    // loader that recomputed last_cell before refusing would be caught.
    world.last_cell = 5;
    // Differs from the name just loaded and from the names tried below, so an early write of the
    // path is visible.
    std::strcpy(world.level_path, "keep.dat");
  }
  void TearDown() override { reset_engine_for_test(); }

  // A member and not a local of SetUp, so the directory exists before SetUp writes the first level
  // and lasts until after TearDown.
  TempDir dir;
};

TEST_F(LevelRefusal, EveryBadFileIsRefusedAtItsCheckAndChangesNothing) {
  // Taken once for the whole table. A case that changes the state therefore also fails the cases
  // after it, and the first one reported is the one to look at.
  const std::string before = live_state();
  for (const BadFile& c : BAD_FILES) {
    // Built anew for each case, so edits do not pile up.
    LevelBuilder level = rich_level();
    c.edit(level);
    // The edit has to come before this line and the patch after it: edits work on fields, patches
    // on the finished bytes, for faults such as a cut header that the builder's fields do not
    // express.
    std::string bytes = level.bytes();
    if (c.patch != nullptr) c.patch(bytes);

    LevelCheckResult result;
    // The same bytes go through three entry points: the check in memory, the check of a file, and
    // the load. The first is compared with the table and the second with the first, so the two
    // checks cannot drift apart.
    EXPECT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), c.start_x, c.start_y,
                                c.start_angle, &result),
              0)
        << c.name;
    EXPECT_EQ(result.check, c.check) << c.name << ": got " << result.info->name;
    EXPECT_EQ(result.record, c.record) << c.name;
    EXPECT_EQ(result.value, c.value) << c.name;

    // Overwrites the previous case's file; the level in play came from another name.
    write_file("assets/bad.dat", bytes);
    LevelCheckResult from_file;
    EXPECT_EQ(check_level_file("bad.dat", c.start_x, c.start_y, c.start_angle, &from_file), 0);
    EXPECT_EQ(from_file.check, result.check) << c.name;
    EXPECT_EQ(from_file.record, result.record) << c.name;
    EXPECT_EQ(from_file.value, result.value) << c.name;

    EXPECT_EQ(load_level("bad.dat", c.start_x, c.start_y, c.start_angle), 0) << c.name;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both snapshots, which are long
    // runs of raw bytes.
    EXPECT_TRUE(live_state() == before) << c.name << " changed the live state";
  }
}

TEST_F(LevelRefusal, FilesThatCannotBeOpenedChangeNothing) {
  const std::string before = live_state();
  // A directory with a level's name has to be refused at the open check, like a missing file, and
  // not later as a file that is too short.
  std::filesystem::create_directories("assets/folder.dat");
  const std::string long_name = std::string(248, 'a') + ".dat";  // 259 with the prefix
  // The file really is written, so the refusal must come from the length of its path: "assets/"
  // has 7 characters and the name 252. If the file were missing, the case would not tell the two
  // checks apart.
  write_file("assets/" + long_name, rich_level().bytes());
  struct OpenCase {
    const char* name;
    int32_t check;
  };
  const OpenCase cases[] = {
      {"missing.dat", LEVEL_CHECK_OPEN},
      {"folder.dat", LEVEL_CHECK_OPEN},
      {"/no/such/dir/x.dat", LEVEL_CHECK_OPEN},
      {long_name.c_str(), LEVEL_CHECK_PATH_LENGTH},
  };
  for (const OpenCase& c : cases) {
    LevelCheckResult result;
    EXPECT_EQ(check_level_file(c.name, -1, -1, 0, &result), 0);
    EXPECT_EQ(result.check, c.check) << c.name;
    EXPECT_EQ(load_level(c.name, -1, -1, 0), 0);
    EXPECT_TRUE(live_state() == before) << c.name;
  }
}

TEST_F(LevelRefusal, EveryCheckHasABadFile) {
  // Seeded with the two checks that the test above covers, since they concern the path and have no
  // entry in the table.
  std::set<int32_t> covered = {LEVEL_CHECK_OPEN, LEVEL_CHECK_PATH_LENGTH};
  for (const BadFile& c : BAD_FILES) covered.insert(c.check);
  // Not reachable through a file: reads only come up short when the file changes while it
  // is read, and the header already bounds the counts the validators see.
  const std::set<int32_t> not_from_files = {
      LEVEL_CHECK_OK, LEVEL_CHECK_SECTION_READ, LEVEL_CHECK_LIGHT_TABLE_COUNT,
      LEVEL_CHECK_SCENE_EVENT_LIMIT, LEVEL_CHECK_SCENE_TEXT_LIMIT};
  // Walks the check numbers from 0 up to LEVEL_CHECK_COUNT, so a newly added check fails here by
  // name until it gets a bad file or a place in the exception list.
  for (int32_t check = 0; check < LEVEL_CHECK_COUNT; ++check) {
    if (not_from_files.count(check) != 0) continue;
    EXPECT_EQ(covered.count(check), 1u) << level_check_info(check).name;
  }
}

// Calls the validators directly, with counts the header check would have stopped, to show that
// they also keep to their tables on their own.
TEST_F(LevelRefusal, ValidatorsRefuseCountsBeyondTheTables) {
  const LightConfig config{0, 40, 1, 384, 240, 45, 1, 0};
  // Has room for 14 entries so that the refused call would still read inside the array if the
  // validator looked at the records first.
  LightSource sources[14] = {};
  // A radius of 1 is the smallest accepted, and the zeros are valid in the other fields. The
  // fourteenth light is as good as the rest, so only the count can cause the refusal.
  for (LightSource& s : sources) s = LightSource{0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(validate_lights(&config, sources, 13), 1);
  EXPECT_EQ(validate_lights(&config, sources, 14), 0);

  const uint8_t tiles[1024] = {};
  // validate_scene takes counts but no records: the events and texts come from this shared staging
  // area. Clearing it turns the texts into empty, terminated strings, so 32 of them pass the text
  // checks.
  level_staging = LevelStaging{};
  // A scene with events must finish with an end event, and this one is both first and last.
  level_staging.scene_events[0] = SceneEvent{0, SCENE_END, 0, 0, 0, 0};
  EXPECT_EQ(validate_scene(1, 32, 1, tiles, 0), 1);
  // The limits are 128 events and 32 texts, so 129 and 33 are the first counts past them.
  EXPECT_EQ(validate_scene(129, 0, 0, tiles, 0), 0);
  EXPECT_EQ(validate_scene(1, 33, 0, tiles, 0), 0);
  // No events is a valid scene: the rule about the last event applies only when there is one.
  EXPECT_EQ(validate_scene(0, 0, 0, tiles, 0), 1);
}

}  // namespace
