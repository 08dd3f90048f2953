// The host side of the preview protocol. Waiting for a frame first gives the processor
// away in a tight loop, since a frame normally comes within a couple of milliseconds
// (the server polls once a millisecond), and then falls back to 1 ms sleeps, so a host
// waiting on a slow or stuck server does not keep a core busy.
#include "preview_host/preview_host.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t SPIN_US = 3000;             // yield, do not sleep, for this long
constexpr uint32_t CLOSE_QUIT_WAIT_MS = 1000;  // a server that ignores quit is killed then

uint32_t name_counter = 0;

uint8_t* status_word(PreviewHost& host) { return host.block + PREVIEW_AT_STATUS; }

int failed(PreviewHost& host, int32_t error) {
  host.error = error;
  return 0;
}

// 1 when the server started here has ended (then reaped, exit_code set).
int server_ended(PreviewHost& host, uint32_t timeout_ms) {
  if (host.server == PLATFORM_NO_HANDLE) return host.exit_code != -1;
  int32_t code = -1;
  if (!platform_process_wait(host.server, timeout_ms, &code)) return 0;
  platform_process_close(host.server);
  host.server = PLATFORM_NO_HANDLE;
  host.exit_code = code;
  return 1;
}

// The block may be written unless a request is raised and a server may still read it.
int block_is_free(PreviewHost& host) {
  if (host.block == nullptr) return failed(host, PREVIEW_HOST_NOT_READY);
  if (platform_atomic_load(status_word(host)) == PREVIEW_STATUS_REQUEST && !server_ended(host, 0)) {
    return failed(host, PREVIEW_HOST_BUSY);
  }
  return 1;
}

void put(uint8_t* block, uint32_t offset, uint32_t value) { preview_put_u32(block, offset, value); }

}  // namespace

int preview_host_create(PreviewHost& host, const char* name) {
  host = PreviewHost{};
  const bool made_up = name == nullptr || name[0] == 0;
  for (uint32_t attempt = 0; attempt < 100; ++attempt) {
    if (made_up) {
      std::snprintf(host.name, sizeof host.name, "murov-preview-%u-%u", platform_process_id(),
                    name_counter++);
    } else if (std::snprintf(host.name, sizeof host.name, "%s", name) >=
               static_cast<int>(sizeof host.name)) {
      host.name[0] = 0;
      return failed(host, PREVIEW_HOST_CREATE_FAILED);
    }
    host.mapping = platform_shared_create(host.name, PREVIEW_BLOCK_SIZE);
    if (host.mapping != PLATFORM_NO_HANDLE || !made_up) break;
  }
  // A name that is not ours must not be removed by a later close.
  if (host.mapping == PLATFORM_NO_HANDLE) {
    host.name[0] = 0;
    return failed(host, PREVIEW_HOST_CREATE_FAILED);
  }
  host.block = platform_shared_map(host.mapping, PREVIEW_BLOCK_SIZE);
  if (host.block == nullptr) {
    platform_shared_close(host.mapping);
    platform_shared_remove(host.name);
    host = PreviewHost{};
    return failed(host, PREVIEW_HOST_CREATE_FAILED);
  }
  std::memcpy(host.block + PREVIEW_AT_MAGIC, PREVIEW_MAGIC, 4);
  put(host.block, PREVIEW_AT_VERSION, PREVIEW_VERSION);
  put(host.block, PREVIEW_AT_HOST_PID, platform_process_id());
  put(host.block, PREVIEW_AT_TEXTURE_GENERATION, PREVIEW_PROCEDURAL_TEXTURES);
  platform_atomic_exchange(status_word(host), PREVIEW_STATUS_IDLE);
  return 1;
}

int preview_host_start(PreviewHost& host, const char* server_path) {
  if (host.block == nullptr || host.server != PLATFORM_NO_HANDLE) {
    return failed(host, PREVIEW_HOST_NOT_READY);
  }
  char option[PREVIEW_HOST_NAME_SIZE + 16];
  std::snprintf(option, sizeof option, "--preview:%s", host.name);
  const char* args[] = {server_path, option, nullptr};
  // A request left raised for an earlier server that died must not reach the new one.
  platform_atomic_exchange(status_word(host), PREVIEW_STATUS_IDLE);
  host.exit_code = -1;
  host.server = platform_process_start(server_path, args);
  if (host.server == PLATFORM_NO_HANDLE) return failed(host, PREVIEW_HOST_START_FAILED);
  host.error = PREVIEW_HOST_OK;
  return 1;
}

int preview_host_write_scene(PreviewHost& host, const PreviewScene& s) {
  if (!block_is_free(host)) return 0;
  uint8_t* b = host.block;
  put(b, PREVIEW_AT_CAMERA_X, s.camera_x);
  put(b, PREVIEW_AT_CAMERA_Y, s.camera_y);
  put(b, PREVIEW_AT_CAMERA_ANGLE, s.camera_angle);
  put(b, PREVIEW_AT_CEILING_COLOR, s.ceiling_color);
  put(b, PREVIEW_AT_FLOOR_COLOR, s.floor_color);
  put(b, PREVIEW_AT_ENTITY_COUNT, s.entity_count);
  put(b, PREVIEW_AT_SCENE_OVERLAY, s.scene_overlay);
  put(b, PREVIEW_AT_SCENE_FADE, s.scene_fade);
  put(b, PREVIEW_AT_LIGHT_MODE, s.light_mode);
  put(b, PREVIEW_AT_AMBIENT_LEVEL, s.ambient_level);
  put(b, PREVIEW_AT_FLASHLIGHT_ON, s.flashlight_on);
  put(b, PREVIEW_AT_LIGHT_COUNT, s.light_count);
  put(b, PREVIEW_AT_FLASHLIGHT_RANGE, s.flashlight_range);
  put(b, PREVIEW_AT_FLASHLIGHT_INTENSITY, s.flashlight_intensity);
  put(b, PREVIEW_AT_FLASHLIGHT_CONE, s.flashlight_cone);
  put(b, PREVIEW_AT_LIGHT_FRAME, s.light_frame);
  std::memcpy(b + PREVIEW_AT_TILES, s.tiles, sizeof s.tiles);
  std::memcpy(b + PREVIEW_AT_ENTITY_RECORDS, s.entities, sizeof s.entities);
  std::memcpy(b + PREVIEW_AT_SUBTITLE, s.subtitle, sizeof s.subtitle);
  std::memcpy(b + PREVIEW_AT_LIGHTS, s.lights, sizeof s.lights);
  std::memcpy(b + PREVIEW_AT_LIGHTMAP, s.lightmap.data(), PREVIEW_LIGHTMAP_CELLS * 4);
  host.error = PREVIEW_HOST_OK;
  return 1;
}

int preview_host_write_textures(PreviewHost& host, const uint32_t* texels) {
  if (!block_is_free(host)) return 0;
  std::memcpy(host.block + PREVIEW_AT_TEXELS, texels, PREVIEW_TEXEL_BYTES);
  // Any change of the word makes the server take the texels; counting up does.
  put(host.block, PREVIEW_AT_TEXTURE_GENERATION,
      preview_get_u32(host.block, PREVIEW_AT_TEXTURE_GENERATION) + 1);
  host.error = PREVIEW_HOST_OK;
  return 1;
}

int preview_host_render(PreviewHost& host, uint32_t timeout_ms) {
  if (!block_is_free(host)) return 0;
  if (server_ended(host, 0)) return failed(host, PREVIEW_HOST_SERVER_ENDED);
  uint8_t* status = status_word(host);
  // The exchange publishes every request byte written before it.
  platform_atomic_exchange(status, PREVIEW_STATUS_REQUEST);
  const uint64_t start = platform_real_time_us();
  const uint64_t limit = static_cast<uint64_t>(timeout_ms) * 1000u;
  for (;;) {
    if (platform_atomic_load(status) == PREVIEW_STATUS_FRAME_READY) {
      host.error = PREVIEW_HOST_OK;
      return 1;
    }
    if (server_ended(host, 0)) return failed(host, PREVIEW_HOST_SERVER_ENDED);
    const uint64_t waited = platform_real_time_us() - start;
    if (waited >= limit) return failed(host, PREVIEW_HOST_TIMEOUT);
    if (waited < SPIN_US) {
      platform_yield();
    } else {
      platform_wait_ms(1);
    }
  }
}

const uint32_t* preview_host_frame(const PreviewHost& host) {
  return host.block == nullptr ? nullptr
                               : reinterpret_cast<const uint32_t*>(host.block + PREVIEW_AT_FRAME);
}

int preview_host_wait_exit(PreviewHost& host, uint32_t timeout_ms) {
  if (host.server == PLATFORM_NO_HANDLE && host.exit_code == -1) {
    return failed(host, PREVIEW_HOST_NOT_READY);
  }
  if (!server_ended(host, timeout_ms)) return failed(host, PREVIEW_HOST_TIMEOUT);
  host.error = PREVIEW_HOST_OK;
  return 1;
}

int preview_host_quit(PreviewHost& host, uint32_t timeout_ms) {
  if (host.block == nullptr) return failed(host, PREVIEW_HOST_NOT_READY);
  platform_atomic_exchange(status_word(host), PREVIEW_STATUS_QUIT);
  return preview_host_wait_exit(host, timeout_ms);
}

void preview_host_close(PreviewHost& host) {
  if (host.server != PLATFORM_NO_HANDLE && !preview_host_quit(host, CLOSE_QUIT_WAIT_MS)) {
    platform_process_kill(host.server);
    if (!server_ended(host, CLOSE_QUIT_WAIT_MS)) platform_process_close(host.server);
  }
  platform_shared_unmap(host.block, PREVIEW_BLOCK_SIZE);
  platform_shared_close(host.mapping);
  if (host.name[0] != 0) platform_shared_remove(host.name);
  const int32_t exit_code = host.exit_code;
  host = PreviewHost{};
  host.exit_code = exit_code;
}
