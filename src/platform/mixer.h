// The mixer's voices and the mix itself, shared by every back end: eight effect voices,
// the scene voice and two music voices (the track that plays and the one that fades in
// over it, both the music channel). Each voice turns its source's sample frames into
// 48 kHz by linear interpolation on a 32.32 position, scales them by its gain and adds
// them up in 32 bits; the sum is cut to 16 bits. A source at 48 kHz on a centred voice at
// full volume comes out sample for sample as it went in.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int32_t MIX_VOICES = 11;
constexpr int32_t MIX_SCENE_VOICE = SOUND_SCENE_CHANNEL;
constexpr int32_t MIX_MUSIC_VOICE = SOUND_MUSIC_CHANNEL;  // and the one after it
constexpr uint32_t MIX_BLOCK_FRAMES = 1024;               // the most one mixer_render makes
constexpr uint32_t EFFECT_BANK_FRAMES = 1u << 20;         // 22 s at 48 kHz, 95 s at 11 kHz
constexpr int32_t FADE_FULL = 1 << 24;                    // a fade's gain at full

enum VoiceKind : int32_t {
  VOICE_IDLE = 0,
  VOICE_EFFECT = 1,
  VOICE_SCENE = 2,
  VOICE_MUSIC = 3,
};

struct MixVoice {
  int32_t kind = VOICE_IDLE;
  int32_t loop = 0;
  int32_t volume = 100;  // the channel's own, 0..100
  int32_t pan = 0;       // -100 full left .. 100 full right
  uint32_t serial = 0;   // order of starting, for the oldest
  int32_t source = -1;   // the effect slot, or the music slot
  uint64_t step = 0;     // source frames per output frame, 32.32
  uint32_t frac = 0;     // the position between cur and next
  int32_t cur[2] = {};   // the source frames on each side of the position
  int32_t next[2] = {};
  int32_t next_ok = 0;  // next is a frame of the sound, not past its end
  // The source's frames at hand: the effect's in the bank, or a decoded block.
  const int16_t* frames = nullptr;
  uint32_t count = 0;
  uint32_t at = 0;
  uint64_t taken = 0;  // source frames taken, over all loops
  // Music: the gain of its fade (0..FADE_FULL), where it goes, by how much a frame, and
  // whether the voice ends when the fade reaches 0.
  int32_t fade = FADE_FULL;
  int32_t fade_target = FADE_FULL;
  int32_t fade_step = 0;
  int32_t ends_silent = 0;
};

struct EffectSlot {
  uint32_t offset = 0;  // first frame in the bank
  uint32_t frames = 0;  // 0: an empty slot
  uint32_t rate = 0;
};

struct SoundMixer {
  MixVoice voices[MIX_VOICES];
  uint32_t serial = 0;
  int32_t kind_volume[SOUND_KIND_COUNT] = {100, 100, 100};
  int32_t game_paused = 0;
  int32_t gives_way = 0;
  int32_t duck = FADE_FULL;  // the music's gain while it gives way to the scene channel
  EffectSlot effects[SOUND_MAX_EFFECTS];
  int32_t effect_count = 0;
  uint32_t bank_used = 0;                             // frames of the bank in use
  char music_file[2][PLATFORM_SOUND_FILE_SIZE] = {};  // host path per music slot
  // The wave file of a headless run's mix.
  int32_t out_file = PLATFORM_NO_FILE;
  uint32_t out_frames = 0;
  int32_t out_failed = 0;
  int32_t output_refusal_said = 0;  // a device that did not open, said once
};

extern SoundMixer mixer;

// Mixes the next frames (at most MIX_BLOCK_FRAMES) of every voice into out, two int16 per
// frame, and moves the voices on.
void mixer_render(int16_t* out, uint32_t frames);

// 1 while any voice sounds.
int mixer_busy();

// Starts the scene voice on the wave at path (its header already checked). 1 when it has
// a first frame.
int mixer_start_scene(const char* path, int32_t loop);
void mixer_stop_scene();
int mixer_scene_busy();
// Source bytes of the scene's wave the mix has taken, over all loops.
uint64_t mixer_scene_bytes();

// Lets go of every voice and every file a voice reads.
void mixer_stop_all();
