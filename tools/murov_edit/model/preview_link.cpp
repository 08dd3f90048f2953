// The preview server's lifetime on the editor's side and the level's request.
#include "murov_edit/model/preview_link.h"

#include <algorithm>
#include <cstring>

#include "level/level_file.h"
#include "math/angle_tables.h"
#include "scenes/scene_playback.h"

namespace {

// Keeps a server that ends again and again from being started anew for every frame asked of it.
constexpr uint64_t RESTART_INTERVAL_US = 1000000;

}  // namespace

PreviewView scene_view_of(const SceneTimeline& t, const PreviewView& view) {
  PreviewView v = view;
  // The view's fields are unsigned, so a camera at x = -5 is brought to 0 before the cast, which
  // would turn it into 4294967291.
  const int32_t last = MAP_UNITS - 1;
  v.x = static_cast<uint32_t>(std::clamp(t.x, 0, last));
  v.y = static_cast<uint32_t>(std::clamp(t.y, 0, last));
  v.angle = static_cast<uint32_t>(t.angle & ANGLE_MASK);
  v.overlay = true;
  v.fade = static_cast<uint32_t>(shown_fade(t.scene.fade_level));
  v.subtitle.clear();
  const int32_t shown = t.scene.subtitle_index;
  // Any index outside the scene's texts leaves the subtitle empty.
  if (shown >= 0 && shown < t.scene.scene_text_count) {
    const char* text = t.scene.scene_texts[shown].text;
    // strnlen bounds the read, so a text that fills its whole array without a terminator is cut
    // instead of read past its end.
    v.subtitle.assign(text, strnlen(text, SCENE_TEXT_SIZE - 1));
  }
  return v;
}

void preview_set_textures(PreviewLink& link, const uint32_t* texels) {
  // The size is that of the link's own array, so texels must point to all 16 * 16384 values, even
  // when one slot has changed.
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
    // With no server started so far the interval does not count. Later, a call 400000 us after the
    // last start returns false, and one 1000000 us after it starts a server.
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
  // A failed write leaves the flag set, so the next call tries the textures again.
  if (link.textures_pending && preview_host_write_textures(host, link.texels)) {
    link.textures_pending = false;
  }
  // When the scene cannot be written, no frame is asked for: the server would draw an older
  // request.
  if (!preview_host_write_scene(host, scene) || !preview_host_render(host, timeout_ms)) {
    if (host.error == PREVIEW_HOST_SERVER_ENDED || host.exit_code != -1) {
      link.failure = "the preview server ended with exit code " + std::to_string(host.exit_code);
      if (host.exit_code == 2) link.failure += " (it refused the request)";
      // A code above 128 is read as 128 plus a signal number, the shell's custom: 139 becomes
      // signal 11.
      if (host.exit_code > 128)
        link.failure += " (signal " + std::to_string(host.exit_code - 128) + ")";
    } else if (host.error == PREVIEW_HOST_TIMEOUT) {
      link.failure = "the preview server did not answer in time";
      // A server that missed its deadline is killed, not asked again, and its exit is waited for
      // before the call returns.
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
  // Clearing created below makes a second close do nothing, and lets a later preview_render create
  // the block again.
  if (!link.created) return;
  preview_host_close(link.host);
  link.created = false;
}
