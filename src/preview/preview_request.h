// One preview request: taken from the block once into the server's own memory, checked
// there, installed into the world, light and scene state, and drawn.
#pragma once

#include <cstdint>

#include "lighting/light_state.h"
#include "platform/platform.h"
#include "state/scene_state.h"
#include "state/world_state.h"

// The request words and tables as the host wrote them, before any check.
struct PreviewRequest {
  uint32_t camera_x = 0;
  uint32_t camera_y = 0;
  uint32_t camera_angle = 0;
  uint32_t ceiling_color = 0;
  uint32_t floor_color = 0;
  uint32_t entity_count = 0;
  uint32_t scene_overlay = 0;
  uint32_t scene_fade = 0;
  uint32_t texture_generation = 0;
  LightConfig light_config = {};  // the six light words, marker 1, reserved 0
  uint32_t light_count = 0;
  uint32_t light_frame = 0;
  uint8_t tiles[MAP_CELLS] = {};
  EntityRecord entities[MAX_ENTITIES] = {};
  SceneText subtitle = {};
  LightSource lights[MAX_LEVEL_LIGHTS] = {};
  uint32_t lightmap[MAP_CELLS] = {};
};

// What the server keeps from set-up and between requests.
struct PreviewServerState {
  // The generation of the texels in the TextureBank; the start value keeps the
  // procedural textures for a host that never sends any.
  uint32_t last_texture_generation = 0xFFFFFFFF;
  int32_t mapping = PLATFORM_NO_HANDLE;
  uint8_t* view = nullptr;
  int32_t host = PLATFORM_NO_HANDLE;
  PreviewRequest request = {};
};

extern PreviewServerState preview;

// Copies the request out of a whole block (PREVIEW_BLOCK_SIZE bytes) into
// preview.request, each field once; when the texture generation differs from the last
// one seen, also the texels into the TextureBank. Nothing is checked yet.
void read_preview_request(const uint8_t* block);

// 1 when every value of the request is in range: camera inside the level, entity count
// and the used entity records, tile codes, the light configuration and lights as a level
// file's, the Lightmap colours, and the fade when the overlay is asked for.
int check_preview_request(const PreviewRequest& request);

// Puts a checked request into the live state: camera as the player, level colours,
// TileMap, entities, lights and Lightmap, and the light animation at its light_frame.
void install_preview_request(const PreviewRequest& request);

// The 3D view of the installed request into the FrameBuffer, with the scene letterbox,
// subtitle and fade over it when the request asks for them.
void draw_preview_frame(const PreviewRequest& request);

// read, check and install in one: 0 (and nothing installed) when a value is out of range.
int take_preview_request(const uint8_t* block);
