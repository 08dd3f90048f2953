// Wave files that play and wave files that do not, with how long the ones that play last,
// worked out by hand from their fields. The shared sound tests play them headless; the SDL
// tests check that SDL's own wave loader and device agree on every case not left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/wave_file.h"

struct WaveCase {
  const char* name;
  std::string bytes;
  uint32_t duration_ms;  // 0: the file does not play
  // Why the SDL tests leave the case out (SDL's loader decides otherwise and this engine's
  // rule holds instead, or SDL's silent device could not run it quickly); nullptr when
  // they check it.
  const char* sdl_skip = nullptr;
};

inline std::vector<WaveCase> wave_cases() {
  // 4800 frames at 48000 Hz last 100 ms.
  const std::string d9600 = sample_bytes(9600);
  const std::string pcm16 = fmt_chunk(1, 1, 48000, 2, 16);        // 2 bytes a frame
  const std::string data100 = riff_chunk("data", d9600);          // 4800 frames of pcm16: 100 ms
  const std::string list = riff_chunk("LIST", sample_bytes(33));  // odd, so padded
  return {
      // Every sample width and encoding that plays, at 1 to 8 channels.
      {"pcm16 mono", riff_wave(pcm16 + data100), 100},
      {"pcm8 stereo", riff_wave(fmt_chunk(1, 2, 48000, 2, 8) + data100), 100},
      {"pcm24 mono",
       riff_wave(fmt_chunk(1, 1, 48000, 3, 24) + riff_chunk("data", sample_bytes(14400))), 100},
      {"pcm32 stereo at 96000 Hz",
       riff_wave(fmt_chunk(1, 2, 96000, 8, 32) + riff_chunk("data", sample_bytes(76800))), 100},
      {"float32",
       riff_wave(fmt_chunk(3, 1, 48000, 4, 32) + riff_chunk("data", sample_bytes(19200))), 100},
      {"a-law", riff_wave(fmt_chunk(6, 1, 48000, 1, 8) + riff_chunk("data", sample_bytes(4800))),
       100},
      {"mu-law", riff_wave(fmt_chunk(7, 1, 48000, 1, 8) + riff_chunk("data", sample_bytes(4800))),
       100},
      {"extensible pcm16 stereo",
       riff_wave(fmt_chunk(0xFFFE, 2, 48000, 4, 16, extensible_tail(16, 3, 1)) +
                 riff_chunk("data", sample_bytes(19200))),
       100},
      {"extensible float",
       riff_wave(fmt_chunk(0xFFFE, 1, 48000, 4, 32, extensible_tail(32, 4, 3)) +
                 riff_chunk("data", sample_bytes(19200))),
       100},
      {"8 channels",
       riff_wave(fmt_chunk(1, 8, 48000, 16, 16) + riff_chunk("data", sample_bytes(76800))), 100},
      // Lengths: rounded up to a whole millisecond; only whole frames count.
      {"2 frames at 3 Hz", riff_wave(fmt_chunk(1, 1, 3, 1, 8) + riff_chunk("data", "ab")), 667,
       "the dummy device's first buffer lasts minutes at 3 Hz"},
      {"odd data size", riff_wave(pcm16 + riff_chunk("data", sample_bytes(9601))), 100},
      {"data cut short by the file's end", riff_wave(pcm16 + "data" + le32(100000) + d9600), 100},
      {"trailing bytes after the data", riff_wave(pcm16 + data100) + "junk", 100},
      // Chunk order and the RIFF size.
      {"a list chunk before fmt", riff_wave(list + pcm16 + data100), 100},
      {"a list chunk between fmt and data", riff_wave(pcm16 + list + data100), 100},
      {"fmt with an empty extension", riff_wave(fmt_chunk(1, 1, 48000, 2, 16, le16(0)) + data100),
       100},
      {"the first of two fmt chunks counts",
       riff_wave(pcm16 + fmt_chunk(1, 2, 48000, 4, 16) + data100), 100},
      {"riff size 0: the whole file", riff_wave(pcm16 + data100, 0), 100},
      {"riff size ends inside the data", riff_wave(pcm16 + data100, 4 + 24 + 8 + 50), 100},
      {"riff size ends before the data chunk", riff_wave(pcm16 + data100, 4 + 24), 0},
      {"data before fmt", riff_wave(data100 + pcm16), 0},
      {"no data chunk", riff_wave(pcm16 + list), 0},
      {"no fmt chunk", riff_wave(data100), 0},
      // Formats that do not play.
      {"12-bit pcm", riff_wave(fmt_chunk(1, 1, 48000, 2, 12) + data100), 0},
      {"no channels", riff_wave(fmt_chunk(1, 0, 48000, 2, 16) + data100), 0},
      {"9 channels",
       riff_wave(fmt_chunk(1, 9, 48000, 18, 16) + riff_chunk("data", sample_bytes(86400))), 0,
       "SDL's loader takes it, its devices no more than 8 channels"},
      {"rate 0", riff_wave(fmt_chunk(1, 1, 0, 2, 16) + data100), 0},
      {"rate 2^31", riff_wave(fmt_chunk(1, 1, 0x80000000u, 2, 16) + data100), 0},
      {"block larger than a frame", riff_wave(fmt_chunk(1, 1, 48000, 4, 16) + data100), 0},
      {"block smaller than a frame", riff_wave(fmt_chunk(1, 2, 48000, 2, 16) + data100), 0,
       "SDL takes it, Windows refuses a block that is not one frame"},
      {"float64", riff_wave(fmt_chunk(3, 1, 48000, 8, 64) + data100), 0},
      {"16-bit a-law", riff_wave(fmt_chunk(6, 1, 48000, 2, 16) + data100), 0},
      {"ima adpcm",
       riff_wave(fmt_chunk(0x11, 1, 22050, 256, 4, le16(2) + le16(505)) +
                 riff_chunk("data", sample_bytes(512))),
       0, "SDL decodes it; compressed encodings play on no host here"},
      {"mp3", riff_wave(fmt_chunk(0x55, 1, 8000, 1, 0) + data100), 0},
      {"extensible with a foreign guid",
       riff_wave(fmt_chunk(0xFFFE, 1, 48000, 2, 16,
                           le16(22) + le16(16) + le32(4) + le16(1) + std::string(14, '\x01')) +
                 data100),
       0},
      {"extensible too short", riff_wave(fmt_chunk(0xFFFE, 1, 48000, 2, 16, le16(0)) + data100), 0},
      {"fmt of 14 bytes",
       riff_wave(riff_chunk("fmt ", le16(1) + le16(1) + le32(48000) + le32(96000) + le16(2)) +
                 data100),
       0},
      // Files with no sample frame, and files that are no wave.
      {"empty data", riff_wave(pcm16 + riff_chunk("data", "")), 0},
      {"one byte of a 2-byte frame", riff_wave(pcm16 + riff_chunk("data", "x")), 0},
      {"data header with no bytes", riff_wave(pcm16 + "data" + le32(9600)), 0},
      {"cut in the data chunk's header", riff_wave(pcm16 + "dat"), 0},
      {"cut in the fmt chunk", riff_wave(pcm16).substr(0, 30), 0},
      {"a fmt chunk larger than the file",
       riff_wave("fmt " + le32(0xFFFFFF00u) + pcm16.substr(8) + data100), 0},
      {"not WAVE", "RIFF" + le32(4 + 24 + 9608) + "AVI " + pcm16 + data100, 0},
      {"big-endian RIFX", "RIFX" + riff_wave(pcm16 + data100).substr(4), 0},
      {"empty file", "", 0},
      {"text", "not a wave file at all, just some words", 0},
  };
}
