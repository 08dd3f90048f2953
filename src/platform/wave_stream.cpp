// Wave samples read through the engine's file layer in blocks and decoded one sample at a
// time. Floating-point samples are scaled and cut in single precision, which every IEEE
// host rounds alike; the G.711 laws are decoded by their integer rules.
#include "platform/wave_stream.h"

#include <cstring>

namespace {

// The raw bytes of one read: 1024 frames of the widest format (8 channels of 4 bytes).
constexpr uint32_t RAW_FRAMES = 1024;
uint8_t raw_bytes[RAW_FRAMES * 8 * 4];

int16_t alaw_sample(uint8_t a) {
  a ^= 0x55;
  int32_t t = (a & 0x0F) << 4;
  const int32_t segment = (a & 0x70) >> 4;
  if (segment == 0) {
    t += 8;
  } else {
    t += 0x108;
    if (segment > 1) t <<= segment - 1;
  }
  return static_cast<int16_t>((a & 0x80) != 0 ? t : -t);
}

int16_t mulaw_sample(uint8_t u) {
  u = static_cast<uint8_t>(~u);
  int32_t t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) != 0 ? 0x84 - t : t - 0x84);
}

int16_t float_sample(const uint8_t* p) {
  const uint32_t bits =
      static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  if (!(f == f)) return 0;  // not a number
  if (f >= 1.0f) return 32767;
  if (f <= -1.0f) return -32768;
  return static_cast<int16_t>(static_cast<int32_t>(f * 32768.0f));
}

int skip_to_samples(WaveStream& s) {
  uint32_t left = s.header.data_offset;
  while (left > 0) {
    const uint32_t step = left < sizeof raw_bytes ? left : sizeof raw_bytes;
    uint32_t got = 0;
    if (!platform_file_read(s.file, raw_bytes, step, &got) || got != step) return 0;
    left -= step;
  }
  s.frames_left = s.header.frames;
  return 1;
}

}  // namespace

int16_t wave_sample_16(const uint8_t* p, uint16_t format, uint16_t bits) {
  switch (format) {
    case WAVE_FLOAT:
      return float_sample(p);
    case WAVE_ALAW:
      return alaw_sample(p[0]);
    case WAVE_MULAW:
      return mulaw_sample(p[0]);
    default:
      break;
  }
  // Integer PCM: 8-bit samples are unsigned around 128; wider ones keep their top 16 bits.
  if (bits == 8) return static_cast<int16_t>((p[0] - 128) * 256);
  const uint32_t top = bits / 8 - 2;
  return static_cast<int16_t>(static_cast<uint16_t>(p[top] | p[top + 1] << 8));
}

int wave_stream_open(WaveStream& s, const char* path, uint8_t* room, uint32_t room_size) {
  wave_stream_close(s);
  if (!read_wave_header(path, &s.header)) return 0;
  s.file = platform_file_open_read(path);
  if (s.file == PLATFORM_NO_FILE) return 0;
  if (!skip_to_samples(s)) {
    wave_stream_close(s);
    return 0;
  }
  const uint64_t bytes =
      static_cast<uint64_t>(s.header.frames) * s.header.channels * (s.header.bits / 8u);
  if (room != nullptr && bytes <= room_size) {
    uint32_t got = 0;
    const int read = platform_file_read(s.file, room, static_cast<uint32_t>(bytes), &got);
    platform_file_close(s.file);
    s.file = PLATFORM_NO_FILE;
    if (!read) {
      wave_stream_close(s);
      return 0;
    }
    // A file cut short since its header was read plays as far as it goes.
    s.header.frames = got / (s.header.channels * (s.header.bits / 8u));
    s.frames_left = s.header.frames;
    s.held = room;
    s.held_at = 0;
  }
  return 1;
}

int wave_stream_rewind(WaveStream& s, const char* path) {
  if (s.held != nullptr) {
    s.held_at = 0;
    s.frames_left = s.header.frames;
    return 1;
  }
  const WaveHeader kept = s.header;
  if (s.file != PLATFORM_NO_FILE) platform_file_close(s.file);
  s.file = platform_file_open_read(path);
  s.header = kept;
  if (s.file == PLATFORM_NO_FILE || !skip_to_samples(s)) {
    wave_stream_close(s);
    return 0;
  }
  return 1;
}

uint32_t wave_stream_read(WaveStream& s, int16_t* out, uint32_t max_frames) {
  if (s.file == PLATFORM_NO_FILE && s.held == nullptr) return 0;
  const uint32_t sample_bytes = s.header.bits / 8u;
  const uint32_t frame_bytes = s.header.channels * sample_bytes;
  const uint32_t right = s.header.channels > 1 ? sample_bytes : 0;
  uint32_t done = 0;
  while (done < max_frames && s.frames_left > 0) {
    uint32_t n = max_frames - done;
    if (n > RAW_FRAMES) n = RAW_FRAMES;
    if (n > s.frames_left) n = s.frames_left;
    uint32_t got = n * frame_bytes;
    const uint8_t* bytes = raw_bytes;
    if (s.held != nullptr) {
      bytes = s.held + s.held_at;
      s.held_at += got;
    } else if (!platform_file_read(s.file, raw_bytes, n * frame_bytes, &got)) {
      got = 0;
    }
    const uint32_t whole = got / frame_bytes;
    for (uint32_t i = 0; i < whole; ++i) {
      const uint8_t* frame = bytes + i * frame_bytes;
      out[2 * (done + i)] = wave_sample_16(frame, s.header.format, s.header.bits);
      out[2 * (done + i) + 1] = wave_sample_16(frame + right, s.header.format, s.header.bits);
    }
    done += whole;
    s.frames_left -= whole;
    if (whole < n) {
      s.frames_left = 0;  // the file ended before its header said
      break;
    }
  }
  return done;
}

void wave_stream_close(WaveStream& s) {
  if (s.file != PLATFORM_NO_FILE) platform_file_close(s.file);
  s = WaveStream{};
}
