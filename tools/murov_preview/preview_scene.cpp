// The level's part of a preview request, by the loader's own rules for what it installs.
#include "murov_preview/preview_scene.h"

#include <cstring>

#include "level/level_file.h"

// Each accepted record goes to the next free slot of the request and refused ones use none, so
// both record arrays stay packed and their counts match what was copied. The view is applied last
// where it overrides the level.
PreviewScene preview_scene_of(const LevelData& l, const PreviewView& view) {
  PreviewScene s;
  s.camera_x = view.x;
  s.camera_y = view.y;
  s.camera_angle = view.angle;
  // The game installs the colours with their top byte cleared.
  s.ceiling_color = l.ceiling_color & 0xFFFFFF;
  s.floor_color = l.floor_color & 0xFFFFFF;
  // A tile code at or above TILE_CODE_COUNT is sent as 1, which is a wall.
  for (size_t i = 0; i < MAP_CELLS; ++i) s.tiles[i] = l.tiles[i] < TILE_CODE_COUNT ? l.tiles[i] : 1;
  uint32_t count = 0;
  for (const EntityRecord& stored : l.entities) {
    EntityRecord e = stored;
    // Positions are converted by file version before the check, so the check and the request both
    // see map units.
    e.x = entity_map_units(l.version, e.x);
    e.y = entity_map_units(l.version, e.y);
    // With three records and the second one refused, the first goes to slot 0 and the third to
    // slot 1.
    if (count >= PREVIEW_ENTITY_RECORDS || check_entity_record(e) != LEVEL_CHECK_OK) continue;
    static_assert(sizeof(PreviewEntityRecord) == sizeof(EntityRecord));
    std::memcpy(&s.entities[count++], &e, sizeof e);
  }
  s.entity_count = count;

  // A file without light data gets the default light settings and Lightmap.
  const bool stored = version_has_lights(l.version);
  // Only the settings are checked here, with no lights passed, so one bad light cannot throw away
  // good settings.
  const LightConfig config = stored && validate_lights(&l.light_config, nullptr, 0)
                                 ? l.light_config
                                 : DEFAULT_LIGHT_CONFIG;
  s.light_mode = config.light_mode;
  s.ambient_level = config.ambient_level;
  s.flashlight_on = config.flashlight_on;
  s.flashlight_range = config.flashlight_range;
  s.flashlight_intensity = config.flashlight_intensity;
  s.flashlight_cone = config.flashlight_cone;
  uint32_t lights = 0;
  if (stored) {
    for (const LightSource& light : l.lights) {
      // Each light is checked alone against the settings chosen above, so a bad one is dropped
      // without its neighbours.
      if (lights >= PREVIEW_LIGHT_RECORDS || !validate_lights(&config, &light, 1)) continue;
      static_assert(sizeof(PreviewLightRecord) == sizeof(LightSource));
      std::memcpy(&s.lights[lights++], &light, sizeof light);
    }
  }
  s.light_count = lights;
  for (size_t i = 0; i < MAP_CELLS; ++i) {
    s.lightmap[i] = stored ? l.lightmap[i] & 0xFFFFFF : LIGHTMAP_DEFAULT;
  }

  if (view.light_mode >= 0) s.light_mode = static_cast<uint32_t>(view.light_mode);
  s.light_frame = view.light_frame;
  s.scene_overlay = view.overlay ? 1 : 0;
  s.scene_fade = view.fade;
  // A subtitle that would fill the field is cut to leave its last byte unwritten.
  std::memcpy(s.subtitle, view.subtitle.data(),
              view.subtitle.size() < PREVIEW_SUBTITLE_BYTES ? view.subtitle.size()
                                                            : PREVIEW_SUBTITLE_BYTES - 1);
  return s;
}
