// A wave file's header, read through the engine's file layer: the format of its samples
// and how much of them the file holds. Every back end decides with it which files play
// and for how long, so a sound plays, fails and ends alike on every host.
#pragma once

#include <cstdint>

enum WaveFormat : uint16_t {
  WAVE_PCM = 1,    // integer samples of 8 (unsigned), 16, 24 or 32 bits
  WAVE_FLOAT = 3,  // 32-bit floating-point samples
  WAVE_ALAW = 6,   // 8-bit A-law
  WAVE_MULAW = 7,  // 8-bit mu-law
};

struct WaveHeader {
  uint16_t format = 0;  // a WaveFormat, also for the extensible header's sub-format
  uint16_t channels = 0;
  uint32_t rate = 0;         // sample frames per second
  uint16_t bits = 0;         // bits per sample
  uint32_t frames = 0;       // whole sample frames of the data chunk that the file holds
  uint32_t duration_ms = 0;  // frames at rate, rounded up to a whole millisecond
  uint32_t data_offset = 0;  // where the data chunk's samples begin in the file
};

// Reads the header of the wave file at path (an engine path). Returns 1 when it is a wave
// that plays: a RIFF "WAVE" file whose first "fmt " chunk, before the "data" chunk, names
// one of the formats above with 1 to 8 channels, a rate of 1 to 2147483647 and a block
// size of exactly one sample frame, and whose data chunk holds at least one whole frame.
// Chunks are looked for up to the end of the RIFF chunk (the whole file when its size is
// 0); a data chunk cut short by the end of the file plays as far as it goes.
int read_wave_header(const char* path, WaveHeader* out);
