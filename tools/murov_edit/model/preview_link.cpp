// The preview server's lifetime on the editor's side and the level's request.
#include "murov_edit/model/preview_link.h"

#include <algorithm>
#include <cstring>

#include "level/level_file.h"
#include "math/angle_tables.h"
#include "scenes/scene_playback.h"

namespace {

constexpr uint64_t RESTART_INTERVAL_US = 1000000;

bool entity_shows(const EntityRecord& e) {
  return e.x >= 0 && e.x < 2048 && e.y >= 0 && e.y < 2048 && e.texture < 16 && e.scale >= 0 &&
         e.scale <= 0x100000;
}

}  // namespace

PreviewScene preview_scene_of(const LevelData& l, const PreviewView& view) {
  PreviewScene s;
  s.camera_x = view.x;
  s.camera_y = view.y;
  s.camera_angle = view.angle;
  s.ceiling_color = l.ceiling_color & 0xFFFFFF;
  s.floor_color = l.floor_color & 0xFFFFFF;
  for (size_t i = 0; i < MAP_CELLS; ++i) s.tiles[i] = l.tiles[i] <= 15 ? l.tiles[i] : 1;
  uint32_t count = 0;
  for (const EntityRecord& stored : l.entities) {
    EntityRecord e = stored;
    e.x = entity_map_units(l.version, e.x);
    e.y = entity_map_units(l.version, e.y);
    if (count >= PREVIEW_ENTITY_RECORDS || !entity_shows(e)) continue;
    static_assert(sizeof(PreviewEntityRecord) == sizeof(EntityRecord));
    std::memcpy(&s.entities[count++], &e, sizeof e);
  }
  s.entity_count = count;
  if (version_has_lights(l.version)) {
    const LightConfig& c = l.light_config;
    const LightConfig config =
        validate_lights(&c, nullptr, 0) ? c : LightConfig{0, 40, 1, 384, 240, 45, 1, 0};
    s.light_mode = config.light_mode;
    s.ambient_level = config.ambient_level;
    s.flashlight_on = config.flashlight_on;
    s.flashlight_range = config.flashlight_range;
    s.flashlight_intensity = config.flashlight_intensity;
    s.flashlight_cone = config.flashlight_cone;
    uint32_t lights = 0;
    for (const LightSource& light : l.lights) {
      if (lights >= PREVIEW_LIGHT_RECORDS || !validate_lights(&config, &light, 1)) continue;
      static_assert(sizeof(PreviewLightRecord) == sizeof(LightSource));
      std::memcpy(&s.lights[lights++], &light, sizeof light);
    }
    s.light_count = lights;
    for (size_t i = 0; i < MAP_CELLS; ++i) s.lightmap[i] = l.lightmap[i] & 0xFFFFFF;
  }
  if (view.light_mode >= 0) s.light_mode = static_cast<uint32_t>(view.light_mode);
  s.light_frame = view.light_frame;
  s.scene_overlay = view.overlay ? 1 : 0;
  s.scene_fade = view.fade;
  std::memcpy(s.subtitle, view.subtitle.data(),
              view.subtitle.size() < PREVIEW_SUBTITLE_BYTES ? view.subtitle.size()
                                                            : PREVIEW_SUBTITLE_BYTES - 1);
  return s;
}

PreviewView scene_view_of(const SceneTimeline& t, const PreviewView& view) {
  PreviewView v = view;
  const int32_t last = MAP_SIZE * CELL_SIZE - 1;
  v.x = static_cast<uint32_t>(std::clamp(t.x, 0, last));
  v.y = static_cast<uint32_t>(std::clamp(t.y, 0, last));
  v.angle = static_cast<uint32_t>(t.angle & ANGLE_MASK);
  v.overlay = true;
  v.fade = static_cast<uint32_t>(shown_fade(t.scene.fade_level));
  v.subtitle.clear();
  const int32_t shown = t.scene.subtitle_index;
  if (shown >= 0 && shown < t.scene.scene_text_count) {
    const char* text = t.scene.scene_texts[shown].text;
    v.subtitle.assign(text, strnlen(text, SCENE_TEXT_SIZE - 1));
  }
  return v;
}

void preview_set_textures(PreviewLink& link, const uint32_t* texels) {
  std::memcpy(link.texels, texels, sizeof link.texels);
  link.textures_pending = true;
}

bool preview_render(PreviewLink& link, const PreviewScene& scene, uint32_t timeout_ms,
                    bool force_start) {
  PreviewHost& host = link.host;
  if (!link.created) {
    if (!preview_host_create(host, nullptr)) {
      link.failure = "cannot create the shared memory block for the preview";
      return false;
    }
    link.created = true;
  }
  if (host.server == PLATFORM_NO_HANDLE) {
    const uint64_t now = platform_real_time_us();
    if (!force_start && link.starts > 0 && now - link.last_start_us < RESTART_INTERVAL_US) {
      return false;  // the reason of the last failure stands
    }
    link.last_start_us = now;
    if (!preview_host_start(host, link.server.c_str())) {
      link.failure = "cannot start the preview server " + link.server;
      return false;
    }
    link.starts += 1;
  }
  if (link.textures_pending && preview_host_write_textures(host, link.texels)) {
    link.textures_pending = false;
  }
  if (!preview_host_write_scene(host, scene) || !preview_host_render(host, timeout_ms)) {
    if (host.error == PREVIEW_HOST_SERVER_ENDED || host.exit_code != -1) {
      link.failure = "the preview server ended with exit code " + std::to_string(host.exit_code);
      if (host.exit_code == 2) link.failure += " (it refused the request)";
      if (host.exit_code > 128)
        link.failure += " (signal " + std::to_string(host.exit_code - 128) + ")";
    } else if (host.error == PREVIEW_HOST_TIMEOUT) {
      link.failure = "the preview server did not answer in time";
      platform_process_kill(host.server);
      preview_host_wait_exit(host, 1000);
    } else {
      link.failure = "the preview server could not be asked for a frame";
    }
    return false;
  }
  link.failure.clear();
  return true;
}

void preview_close(PreviewLink& link) {
  if (!link.created) return;
  preview_host_close(link.host);
  link.created = false;
}
