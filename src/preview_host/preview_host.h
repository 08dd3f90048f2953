// The host side of the preview protocol, for level editors: create the shared block,
// start the preview server on it, write what a frame shows, ask for the frame and wait
// for it with a time-out, and stop the server, learning its exit code. Uses the platform
// layer, and the world's and the light state's defaults for an empty request;
// docs/preview-protocol.md describes the block and the handshake.
#pragma once

#include <array>
#include <cstdint>

#include "lighting/light_state.h"
#include "platform/platform.h"
#include "preview_host/preview_block.h"
#include "state/world_state.h"

// Everything a request shows but the textures. The initial values are an empty level
// seen from (160, 160) facing +x in the flat light mode, with the game's defaults for
// the colours, the light settings and the Lightmap.
struct PreviewScene {
  uint32_t camera_x = 160;
  uint32_t camera_y = 160;
  uint32_t camera_angle = 0;
  uint32_t ceiling_color = DEFAULT_CEILING_COLOR;
  uint32_t floor_color = DEFAULT_FLOOR_COLOR;
  uint32_t entity_count = 0;
  uint32_t scene_overlay = 0;  // nonzero: letterbox, subtitle and scene_fade
  uint32_t scene_fade = 0;
  uint32_t light_mode = DEFAULT_LIGHT_CONFIG.light_mode;
  uint32_t ambient_level = DEFAULT_LIGHT_CONFIG.ambient_level;
  uint32_t flashlight_on = DEFAULT_LIGHT_CONFIG.flashlight_on;
  uint32_t light_count = 0;
  uint32_t flashlight_range = DEFAULT_LIGHT_CONFIG.flashlight_range;
  uint32_t flashlight_intensity = DEFAULT_LIGHT_CONFIG.flashlight_intensity;
  uint32_t flashlight_cone = DEFAULT_LIGHT_CONFIG.flashlight_cone;
  uint32_t light_frame = 1;  // the animation frame of flickering and pulsing lights
  uint8_t tiles[PREVIEW_TILE_BYTES] = {};
  PreviewEntityRecord entities[PREVIEW_ENTITY_RECORDS] = {};
  char subtitle[PREVIEW_SUBTITLE_BYTES] = {};  // Windows-1251, NUL-terminated; "" for none
  PreviewLightRecord lights[PREVIEW_LIGHT_RECORDS] = {};
  std::array<uint32_t, PREVIEW_LIGHTMAP_CELLS> lightmap = [] {
    std::array<uint32_t, PREVIEW_LIGHTMAP_CELLS> cells{};
    cells.fill(LIGHTMAP_DEFAULT);
    return cells;
  }();
};

// Why the last call that returned 0 failed.
enum PreviewHostError : int32_t {
  PREVIEW_HOST_OK = 0,
  PREVIEW_HOST_CREATE_FAILED,  // the block could not be made (name taken or unusable)
  PREVIEW_HOST_START_FAILED,   // the server program could not be started
  PREVIEW_HOST_NOT_READY,      // no block, or no server started by this host
  PREVIEW_HOST_BUSY,           // a request is in flight: the block must be left alone
  PREVIEW_HOST_TIMEOUT,        // no answer within the time-out
  PREVIEW_HOST_SERVER_ENDED,   // the server has ended; exit_code says how
};

constexpr uint32_t PREVIEW_HOST_NAME_SIZE = 64;

struct PreviewHost {
  char name[PREVIEW_HOST_NAME_SIZE] = {};
  int32_t mapping = PLATFORM_NO_HANDLE;
  uint8_t* block = nullptr;  // the whole block; tests and expert hosts may write it raw
  int32_t server = PLATFORM_NO_HANDLE;
  int32_t exit_code = -1;  // the server's exit code once it has ended, else -1
  int32_t error = PREVIEW_HOST_OK;
};

// Creates and maps a new block called name (nullptr or "": a name of the form
// "murov-preview-PID-N" is made up), with the magic, version 2, status idle, this
// process as the host and the procedural texture generation. 1 on success.
int preview_host_create(PreviewHost& host, const char* name);

// Starts "server_path --preview:NAME" on the host's block. 1 when the program started.
int preview_host_start(PreviewHost& host, const char* server_path);

// Writes every request field but the textures. 0 (PREVIEW_HOST_BUSY) while a request is
// in flight.
int preview_host_write_scene(PreviewHost& host, const PreviewScene& scene);

// Writes the sixteen 128x128 texture slots (row by row, slot after slot) and moves the
// texture generation on, so that the next request takes them. 0 while a request is in
// flight. Hosts that never call it keep the server's procedural textures.
int preview_host_write_textures(PreviewHost& host, const uint32_t* texels);

// Raises the request and waits up to timeout_ms for the frame. 1 when the frame is ready
// (preview_host_frame); 0 on a time-out or when the server ended (exit_code is then
// set: 2 for a request it refused).
int preview_host_render(PreviewHost& host, uint32_t timeout_ms);

// The last frame: 240 rows of 320 pixels 0x00RRGGBB, top row first. Valid until the next
// request is raised.
const uint32_t* preview_host_frame(const PreviewHost& host);

// Asks the server to quit and waits up to timeout_ms for it to end. 1 once it has ended,
// with its exit code in exit_code (0 for a clean quit).
int preview_host_quit(PreviewHost& host, uint32_t timeout_ms);

// Waits up to timeout_ms for the server to end by itself. 1 once it has, with exit_code.
int preview_host_wait_exit(PreviewHost& host, uint32_t timeout_ms);

// Stops a server that still runs (quit, then killed after a second), unmaps the block and
// removes its name. The host can be created again afterwards.
void preview_host_close(PreviewHost& host);
