// Taking a preview request. The host may keep writing into the block while a frame is
// drawn, so the request is copied out once and every check and every use reads the copy:
// no value the host changes later can lead the server out of a table.
#include "preview/preview_request.h"

#include <atomic>
#include <cstring>

#include "assets/texture_bank.h"
#include "level/level_file.h"
#include "lighting/light_install.h"
#include "lighting/light_sources.h"
#include "math/angle_tables.h"
#include "preview_host/preview_block.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"
#include "scenes/scene_playback.h"

// Turns the raw bytes of a preview block into a drawn frame in four steps: read, check, install,
// draw. The first three run over preview.request in take_preview_request, which stops before the
// install when the check fails. Drawing then works from the live world, light and scene state,
// taking only the overlay, fade and subtitle from the request. Texels go another way: they reach
// the texture bank during the read, ahead of the check.
PreviewServerState preview;

// The copies below are sized by the server's own types, so a type that grew would pull in bytes of
// the next block field; these asserts stop the build instead.
static_assert(sizeof(EntityRecord) == PREVIEW_ENTITY_RECORD_BYTES);
static_assert(sizeof(LightSource) == PREVIEW_LIGHT_RECORD_BYTES);
static_assert(sizeof(SceneText) == PREVIEW_SUBTITLE_BYTES);
static_assert(sizeof(TextureBank::slots) == PREVIEW_TEXEL_BYTES);
static_assert(MAP_CELLS == PREVIEW_TILE_BYTES && MAX_ENTITIES == PREVIEW_ENTITY_RECORDS &&
              MAX_LEVEL_LIGHTS == PREVIEW_LIGHT_RECORDS && FB_PIXELS == PREVIEW_FRAME_PIXELS);

namespace {

constexpr uint32_t FADE_MAX = 16;

}  // namespace

void read_preview_request(const uint8_t* block) {
  PreviewRequest& r = preview.request;
  auto word = [block](uint32_t offset) { return preview_get_u32(block, offset); };
  r.camera_x = word(PREVIEW_AT_CAMERA_X);
  r.camera_y = word(PREVIEW_AT_CAMERA_Y);
  r.camera_angle = word(PREVIEW_AT_CAMERA_ANGLE);
  r.ceiling_color = word(PREVIEW_AT_CEILING_COLOR);
  r.floor_color = word(PREVIEW_AT_FLOOR_COLOR);
  r.entity_count = word(PREVIEW_AT_ENTITY_COUNT);
  r.scene_overlay = word(PREVIEW_AT_SCENE_OVERLAY);
  r.scene_fade = word(PREVIEW_AT_SCENE_FADE);
  r.texture_generation = word(PREVIEW_AT_TEXTURE_GENERATION);
  r.light_config.light_mode = word(PREVIEW_AT_LIGHT_MODE);
  r.light_config.ambient_level = word(PREVIEW_AT_AMBIENT_LEVEL);
  r.light_config.flashlight_on = word(PREVIEW_AT_FLASHLIGHT_ON);
  r.light_config.flashlight_range = word(PREVIEW_AT_FLASHLIGHT_RANGE);
  r.light_config.flashlight_intensity = word(PREVIEW_AT_FLASHLIGHT_INTENSITY);
  r.light_config.flashlight_cone = word(PREVIEW_AT_FLASHLIGHT_CONE);
  // The block has no word for these two, so they are filled in here.
  r.light_config.marker = 1;
  r.light_config.reserved = 0;
  r.light_count = word(PREVIEW_AT_LIGHT_COUNT);
  r.light_frame = word(PREVIEW_AT_LIGHT_FRAME);
  // Whole tables are copied whatever the counts say, because the counts are still unchecked at
  // this point.
  std::memcpy(r.tiles, block + PREVIEW_AT_TILES, sizeof r.tiles);
  std::memcpy(r.entities, block + PREVIEW_AT_ENTITY_RECORDS, sizeof r.entities);
  std::memcpy(&r.subtitle, block + PREVIEW_AT_SUBTITLE, sizeof r.subtitle);
  std::memcpy(r.lights, block + PREVIEW_AT_LIGHTS, sizeof r.lights);
  std::memcpy(r.lightmap, block + PREVIEW_AT_LIGHTMAP, sizeof r.lightmap);
  // The 1 MiB of texels is copied only when the host says they changed.
  if (r.texture_generation != preview.last_texture_generation) {
    // The test is for difference, not for greater, so a counter that wraps still works: a host
    // going from 0xFFFFFFFF to 0 gets its texels copied, and the next request still carrying 0
    // skips the copy.
    preview.last_texture_generation = r.texture_generation;
    std::memcpy(texture_bank.slots, block + PREVIEW_AT_TEXELS, PREVIEW_TEXEL_BYTES);
    texture_bank_changed();
  }
  // Keeps the compiler from reading any field of the block again in place of the copy.
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

int check_preview_request(const PreviewRequest& r) {
  constexpr uint32_t units = MAP_UNITS;
  // The compare is unsigned, so a coordinate of -1 arrives as 0xFFFFFFFF and is refused too.
  if (r.camera_x >= units || r.camera_y >= units) return 0;
  // Must come before the record loop, which uses this count to index the entities array.
  if (r.entity_count > static_cast<uint32_t>(MAX_ENTITIES)) return 0;
  for (uint8_t code : r.tiles) {
    if (code >= TILE_CODE_COUNT) return 0;
  }
  for (uint32_t i = 0; i < r.entity_count; ++i) {
    if (check_entity_record(r.entities[i]) != LEVEL_CHECK_OK) return 0;
  }
  if (!validate_lights(&r.light_config, r.lights, r.light_count)) return 0;
  for (uint32_t colour : r.lightmap) {
    if (colour > 0xFFFFFF) return 0;
  }
  // Without the overlay the fade is never used, so a leftover value such as 99 does not refuse the
  // request.
  if (r.scene_overlay != 0 && r.scene_fade > FADE_MAX) return 0;
  return 1;
}

void install_preview_request(const PreviewRequest& r) {
  player.x = static_cast<int32_t>(r.camera_x);
  player.y = static_cast<int32_t>(r.camera_y);
  // The angle is wrapped here rather than range-checked: with the low 9 bits kept, 513 becomes 1.
  player.angle = static_cast<int32_t>(r.camera_angle & ANGLE_MASK);
  world.ceiling_color = static_cast<int32_t>(r.ceiling_color);
  world.floor_color = static_cast<int32_t>(r.floor_color);
  world.entity_count = static_cast<int32_t>(r.entity_count);
  std::memcpy(world.tiles, r.tiles, sizeof world.tiles);
  std::memcpy(world.entities, r.entities, sizeof world.entities);
  set_lights(&r.light_config, r.lights, static_cast<int32_t>(r.light_count), r.lightmap);
  // The host picks the animation time: one step from light_frame - 1 lands on light_frame.
  lights.light_clock = r.light_frame - 1;
  animate_lights();
}

void draw_preview_frame(const PreviewRequest& r) {
  render_view();
  if (r.scene_overlay == 0) return;
  // Scene state outlives a request, so the index is cleared first; otherwise an empty subtitle
  // would leave the previous one selected.
  scene.subtitle_index = -1;
  if (r.subtitle.text[0] != 0) {
    scene.scene_texts[0] = r.subtitle;
    // The host's text may fill the field without a NUL, so the last byte is forced to end it.
    scene.scene_texts[0].text[SCENE_TEXT_SIZE - 1] = 0;
    scene.scene_text_count = 1;
    scene.subtitle_index = 0;
  }
  draw_scene_overlay();
  scene.fade_level = static_cast<int32_t>(r.scene_fade);
  apply_fade();
}

int take_preview_request(const uint8_t* block) {
  read_preview_request(block);
  if (!check_preview_request(preview.request)) return 0;
  install_preview_request(preview.request);
  return 1;
}
