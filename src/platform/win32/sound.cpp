// The sound device through the Win32 wave output (waveOut): one device in the mixer's own
// format (48 kHz, stereo, 16-bit) and a ring of six buffers of 8 ms, mixed by the game's
// thread and handed over in order as the device gives them back. Nothing waits: a buffer
// is filled again only once the device has marked it done, so the frame loop never blocks
// on the output, and no callback thread is needed.
#include <windows.h>
#include <mmsystem.h>

#include "platform/backend.h"
#include "platform/mixer.h"

namespace {

constexpr int BUFFERS = 6;
constexpr uint32_t BUFFER_FRAMES = 384;

struct Device {
  HWAVEOUT out = nullptr;
  WAVEHDR headers[BUFFERS] = {};
  int queued[BUFFERS] = {};  // handed to the device and not yet given back
  int next = 0;              // the buffer to hand over next
};

Device device;
int16_t samples[BUFFERS][BUFFER_FRAMES * 2];

}  // namespace

int win32_sound_open() {
  if (device.out != nullptr) return 1;
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = SOUND_RATE;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = SOUND_RATE * 4;
  if (waveOutOpen(&device.out, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    device = Device{};
    return 0;
  }
  for (int i = 0; i < BUFFERS; ++i) {
    WAVEHDR& h = device.headers[i];
    h.lpData = reinterpret_cast<LPSTR>(samples[i]);
    h.dwBufferLength = BUFFER_FRAMES * 4;
    if (waveOutPrepareHeader(device.out, &h, sizeof h) != MMSYSERR_NOERROR) {
      win32_sound_close();
      return 0;
    }
  }
  win32_sound_feed();
  return 1;
}

int win32_sound_is_open() { return device.out != nullptr; }

uint32_t win32_sound_feed() {
  if (device.out == nullptr) return 0;
  for (int i = 0; i < BUFFERS; ++i) {
    if (device.queued[i] && (device.headers[i].dwFlags & WHDR_DONE) != 0) device.queued[i] = 0;
  }
  while (!device.queued[device.next] && mixer_busy()) {
    WAVEHDR& h = device.headers[device.next];
    mixer_render(samples[device.next], BUFFER_FRAMES);
    h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(device.out, &h, sizeof h) != MMSYSERR_NOERROR) break;
    device.queued[device.next] = 1;
    device.next = (device.next + 1) % BUFFERS;
  }
  uint32_t frames = 0;
  for (int i = 0; i < BUFFERS; ++i) frames += device.queued[i] ? BUFFER_FRAMES : 0;
  return frames;
}

void win32_sound_close() {
  if (device.out == nullptr) return;
  waveOutReset(device.out);  // gives every buffer back at once
  for (WAVEHDR& h : device.headers) {
    if ((h.dwFlags & WHDR_PREPARED) != 0) waveOutUnprepareHeader(device.out, &h, sizeof h);
  }
  waveOutClose(device.out);
  device = Device{};
}
