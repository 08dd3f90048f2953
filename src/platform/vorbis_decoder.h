// Ogg Vorbis tracks decoded as they play, with stb_vorbis, in two slots (the track that
// plays and the one fading in over it). Each slot holds the whole compressed file and a
// fixed arena for the decoder, both set aside for the life of the process, so opening a
// track and decoding it allocate nothing.
#pragma once

#include <cstdint>

constexpr int32_t VORBIS_SLOTS = 2;
constexpr uint32_t VORBIS_FILE_MAX = 8u << 20;  // bytes of one compressed track

enum VorbisOpenResult : int32_t {
  VORBIS_OPENED = 0,
  VORBIS_NO_FILE = 1,   // missing or unreadable
  VORBIS_TOO_LONG = 2,  // larger than VORBIS_FILE_MAX
  VORBIS_REFUSED = 3,   // not Ogg Vorbis, or the decoder gives up on it
};

// Reads the file at path (an engine path) into slot and opens it for decoding.
int32_t vorbis_open_file(int32_t slot, const char* path);

// The same from bytes in memory (copied into the slot), for the tests and fuzzing.
int32_t vorbis_open_bytes(int32_t slot, const uint8_t* data, uint32_t size);

// Up to max_frames sample frames, two int16 each (a mono track on both sides). 0 at the
// end of the track or after an error in it.
uint32_t vorbis_read(int32_t slot, int16_t* out, uint32_t max_frames);

// Back to the first sample. 1 when it could.
int vorbis_rewind(int32_t slot);

// Sample frames per second of the open track, 0 when none is open.
uint32_t vorbis_rate(int32_t slot);

void vorbis_close(int32_t slot);
