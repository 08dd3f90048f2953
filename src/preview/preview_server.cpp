// The preview server's set-up and serving loop. It polls the status word once a
// millisecond and tests once a pass whether the host still runs; a request is copied out,
// checked, drawn, and the frame published by one atomic exchange of the status word.
#include "preview/preview_server.h"

#include <cstring>

#include "assets/texture_bank.h"
#include "math/angle_tables.h"
#include "platform/platform.h"
#include "preview/preview_request.h"
#include "preview_host/preview_block.h"
#include "render/frame_buffer.h"
#include "render/sprite_runs.h"
#include "render/wall_caster.h"

namespace {

constexpr int32_t EXIT_DONE = 0;
constexpr int32_t EXIT_FAILED = 2;

[[noreturn]] void fail() { platform_exit_process(EXIT_FAILED); }

[[noreturn]] void finish() {
  platform_shared_unmap(preview.view, PREVIEW_BLOCK_SIZE);
  platform_process_close(preview.host);
  platform_shared_close(preview.mapping);
  platform_exit_process(EXIT_DONE);
}

void set_up(const char* name) {
  // The platform refuses an object smaller than the block before mapping anything.
  preview.mapping = platform_shared_open(name, PREVIEW_BLOCK_SIZE);
  if (preview.mapping == PLATFORM_NO_HANDLE) fail();
  preview.view = platform_shared_map(preview.mapping, PREVIEW_BLOCK_SIZE);
  if (preview.view == nullptr) fail();
  // A host that cuts the block short later makes the server end with code 2, not crash.
  platform_shared_end_on_lost_view(EXIT_FAILED);
  if (std::memcmp(preview.view + PREVIEW_AT_MAGIC, PREVIEW_MAGIC, 4) != 0) fail();
  if (preview_get_u32(preview.view, PREVIEW_AT_VERSION) != PREVIEW_VERSION) fail();
  preview.host = platform_process_open(preview_get_u32(preview.view, PREVIEW_AT_HOST_PID));
  if (preview.host == PLATFORM_NO_HANDLE) fail();
  build_angle_tables();
  build_textures();
  make_sprite_runs();
  make_wall_textures();
}

}  // namespace

void run_preview_server(const char* block_name) {
  set_up(block_name);

  uint8_t* const status = preview.view + PREVIEW_AT_STATUS;
  for (;;) {
    const uint32_t now = platform_atomic_load(status);
    if (now == PREVIEW_STATUS_QUIT || platform_process_ended(preview.host)) finish();
    if (now != PREVIEW_STATUS_REQUEST) {
      platform_wait_ms(1);
      continue;
    }
    // A bad request leaves the status at 1 and no frame: the host learns of it from the
    // exit code.
    if (!take_preview_request(preview.view)) fail();
    draw_preview_frame(preview.request);
    std::memcpy(preview.view + PREVIEW_AT_FRAME, frame_buffer, PREVIEW_FRAME_BYTES);
    platform_atomic_exchange(status, PREVIEW_STATUS_FRAME_READY);
  }
}
