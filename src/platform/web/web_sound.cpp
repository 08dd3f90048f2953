// The sound device in a browser: Web Audio, fed with the mixer's own 48 kHz stereo 16-bit
// samples. As on the desktop, the game's thread mixes a few frames ahead of what plays and
// queues them (murov_web_sound_queue schedules each block right after the last), so the
// page plays the same samples the headless mix writes. A page may not sound before the
// player has touched it: until then the output waits, queued and silent, and the mix waits
// with it.
#include "platform/backend.h"
#include "platform/mixer.h"
#include "platform/web/web_page.h"

namespace {

// About 64 ms queued ahead: the browser wakes the loop every few milliseconds, less
// evenly than a desktop does.
constexpr uint32_t QUEUE_AHEAD_FRAMES = 3072;

struct WebSound {
  int32_t open = 0;
};
WebSound web_sound;
int16_t feed_block[MIX_BLOCK_FRAMES * 2];

}  // namespace

int web_sound_open() {
  if (web_sound.open) return 1;
  web_sound.open = murov_web_sound_open();
  if (web_sound.open) web_sound_feed();
  return web_sound.open;
}

int web_sound_is_open() { return web_sound.open; }

uint32_t web_sound_feed() {
  if (!web_sound.open) return 0;
  uint32_t queued = murov_web_sound_queued();
  while (queued < QUEUE_AHEAD_FRAMES && mixer_busy()) {
    uint32_t n = QUEUE_AHEAD_FRAMES - queued;
    if (n > MIX_BLOCK_FRAMES) n = MIX_BLOCK_FRAMES;
    mixer_render(feed_block, n);
    murov_web_sound_queue(feed_block, n);
    queued += n;
  }
  return queued;
}

void web_sound_close() {
  if (web_sound.open) murov_web_sound_close();
  web_sound = WebSound{};
}
