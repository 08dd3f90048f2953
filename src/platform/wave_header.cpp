// Wave headers read chunk by chunk from the front of the file. Only the header chunks are
// read into memory; the samples are counted from the data chunk's size and the file's.
#include "platform/wave_header.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr uint32_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr uint32_t FMT_BASIC_BYTES = 16;
constexpr uint32_t FMT_EXTENSIBLE_BYTES = 40;
// The sub-format GUID of an extensible header is the format tag in its first two bytes,
// followed by these fourteen.
constexpr uint8_t GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint8_t skip_buffer[4096];

struct Reader {
  int32_t file;
  uint64_t at;    // bytes read so far
  uint64_t size;  // the file's size
};

uint32_t u16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

int read_exact(Reader& r, void* buffer, uint32_t n) {
  uint32_t got = 0;
  if (!platform_file_read(r.file, buffer, n, &got) || got != n) return 0;
  r.at += n;
  return 1;
}

// Skips n bytes by reading them (the file layer reads only forward). 0 when the file ends
// first.
int skip(Reader& r, uint64_t n) {
  if (n > r.size - r.at) return 0;
  while (n > 0) {
    const uint32_t step = n < sizeof skip_buffer ? static_cast<uint32_t>(n) : sizeof skip_buffer;
    if (!read_exact(r, skip_buffer, step)) return 0;
    n -= step;
  }
  return 1;
}

// The fields of a "fmt " chunk (its first n bytes, n >= 16) that matter, or 0 for a
// format that does not play.
int take_format(const uint8_t* fmt, uint32_t n, WaveHeader& h) {
  uint32_t format = u16(fmt);
  h.channels = static_cast<uint16_t>(u16(fmt + 2));
  h.rate = u32(fmt + 4);
  const uint32_t block_bytes = u16(fmt + 12);
  h.bits = static_cast<uint16_t>(u16(fmt + 14));
  if (format == FORMAT_EXTENSIBLE) {
    if (n < FMT_EXTENSIBLE_BYTES || u16(fmt + 16) < FMT_EXTENSIBLE_BYTES - 18 ||
        std::memcmp(fmt + 26, GUID_TAIL, sizeof GUID_TAIL) != 0) {
      return 0;
    }
    format = u16(fmt + 24);
  }
  h.format = static_cast<uint16_t>(format);
  int bits_fit = 0;
  switch (format) {
    case WAVE_PCM:
      bits_fit = h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
      break;
    case WAVE_FLOAT:
      bits_fit = h.bits == 32;
      break;
    case WAVE_ALAW:
    case WAVE_MULAW:
      bits_fit = h.bits == 8;
      break;
    default:
      return 0;
  }
  return bits_fit && h.channels >= 1 && h.channels <= 8 && h.rate >= 1 && h.rate <= 0x7FFFFFFFu &&
         block_bytes == h.channels * (h.bits / 8u);
}

}  // namespace

int read_wave_header(const char* path, WaveHeader* out) {
  *out = WaveHeader{};
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  Reader r{file, 0, platform_file_size(file)};
  WaveHeader h;
  int ok = 0;
  uint8_t head[12];
  if (r.size != 0xFFFFFFFFu && read_exact(r, head, sizeof head) &&
      std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    const uint32_t riff_size = u32(head + 4);
    const uint64_t riff_end = riff_size == 0 ? UINT64_MAX : riff_size + uint64_t{8};
    int have_format = 0;
    uint8_t chunk[8];
    while (r.at < riff_end && read_exact(r, chunk, sizeof chunk)) {
      const uint32_t n = u32(chunk + 4);
      const uint64_t padded = n + uint64_t{n & 1u};  // chunks start on even offsets
      if (std::memcmp(chunk, "data", 4) == 0) {
        if (!have_format) break;
        const uint64_t held = n < r.size - r.at ? n : r.size - r.at;
        const uint64_t frames = held / (h.channels * (h.bits / 8u));
        if (frames == 0) break;
        h.frames = static_cast<uint32_t>(frames);
        h.data_offset = static_cast<uint32_t>(r.at);
        const uint64_t ms = (frames * 1000 + h.rate - 1) / h.rate;
        h.duration_ms = ms < 0xFFFFFFFFu ? static_cast<uint32_t>(ms) : 0xFFFFFFFFu;
        ok = 1;
        break;
      }
      if (std::memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
        uint8_t fmt[FMT_EXTENSIBLE_BYTES];
        const uint32_t kept = n < sizeof fmt ? n : sizeof fmt;
        if (n < FMT_BASIC_BYTES || !read_exact(r, fmt, kept) || !take_format(fmt, kept, h) ||
            !skip(r, padded - kept)) {
          break;
        }
        have_format = 1;
      } else if (!skip(r, padded)) {
        break;
      }
    }
  }
  platform_file_close(file);
  if (ok) *out = h;
  return ok;
}
