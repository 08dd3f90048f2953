// A wave file's samples read in order and turned into the mixer's form: 16-bit stereo
// sample frames at the file's own rate. Mono plays on both sides; of more channels the
// first two are left and right. Every format read_wave_header takes is decoded here
// (unsigned 8-bit, 16-, 24- and 32-bit integers, 32-bit floating point, A-law, mu-law), in
// the same whole numbers on every host.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/wave_header.h"

struct WaveStream {
  int32_t file = PLATFORM_NO_FILE;
  WaveHeader header = {};
  uint32_t frames_left = 0;  // frames of this pass through the data not read yet
  // The samples' bytes held in memory instead, when they fitted the room given.
  const uint8_t* held = nullptr;
  uint32_t held_at = 0;
};

// Opens the wave at path and places it on its first sample. 1 when it is a wave that plays
// (read_wave_header) and its samples can be reached; otherwise nothing stays open. When
// its samples fit in room (room_size bytes; none given: never), they are read into it at
// once and the file is closed: a file the game holds open cannot be replaced on Windows.
int wave_stream_open(WaveStream& stream, const char* path, uint8_t* room = nullptr,
                     uint32_t room_size = 0);

// Back to the first sample: in memory, or by opening the file again (files are read
// forward only).
int wave_stream_rewind(WaveStream& stream, const char* path);

// Reads up to max_frames sample frames into out (two int16 a frame). Returns how many; 0
// at the end of the data, or when the file gives fewer bytes than its header promised.
uint32_t wave_stream_read(WaveStream& stream, int16_t* out, uint32_t max_frames);

void wave_stream_close(WaveStream& stream);

// One sample of the given format at p as a 16-bit value (for the tests too).
int16_t wave_sample_16(const uint8_t* p, uint16_t format, uint16_t bits);
