// The mix: voices read their sources, interpolate to 48 kHz and add up, in whole numbers
// only, so every host mixes the same samples. The effect bank, the effect channels and the
// music channel's two voices are started and stopped here; platform/sound.cpp keeps the
// scene channel's rules and the sound device.
#include "platform/mixer.h"

#include <cstdio>
#include <cstring>

#include "platform/host_path.h"
#include "platform/platform_state.h"
#include "platform/vorbis_decoder.h"
#include "platform/wave_stream.h"

SoundMixer mixer;

// The sound output as sound.cpp runs it: 1 when the mix can go out (a device opened, or
// a headless run that needs none).
int sound_output_start();

namespace {

int16_t bank[EFFECT_BANK_FRAMES * 2];
int16_t scene_block[MIX_BLOCK_FRAMES * 2];
// The scene wave's samples as the file has them, when they fit (most do): then the file is
// not held open while the sound plays. A longer wave is read from the file as it plays.
constexpr uint32_t SCENE_HELD_BYTES = 16u << 20;
uint8_t scene_bytes[SCENE_HELD_BYTES];
int16_t music_block[VORBIS_SLOTS][MIX_BLOCK_FRAMES * 2];
int32_t sums[MIX_BLOCK_FRAMES * 2];
int32_t duck_curve[MIX_BLOCK_FRAMES];
WaveStream scene_stream;
char scene_path[PLATFORM_SOUND_FILE_SIZE];  // the engine path, to start its loops again

// The music gives way over 16 frames and comes back over 32.
constexpr int32_t fade_step_for(int32_t fade_frames) {
  const int32_t samples = fade_frames * static_cast<int32_t>(SOUND_FRAME_SAMPLES);
  return (FADE_FULL + samples - 1) / samples;  // rounded up: the fade ends in time
}
constexpr int32_t DUCK_DOWN_STEP = fade_step_for(16);
constexpr int32_t DUCK_UP_STEP = fade_step_for(32);

// Source frames per output frame. A wave above 384 kHz plays as if it had that rate: the
// mix takes at most eight source frames per output frame, so no file can make it spin.
uint64_t step_for(uint32_t rate) {
  const uint64_t step = (static_cast<uint64_t>(rate) << 32) / SOUND_RATE;
  return step < (uint64_t{8} << 32) ? step : uint64_t{8} << 32;
}

int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

int refill(MixVoice& v) {
  uint32_t n = 0;
  if (v.kind == VOICE_SCENE) {
    n = wave_stream_read(scene_stream, scene_block, MIX_BLOCK_FRAMES);
    if (n == 0 && v.loop != 0 && wave_stream_rewind(scene_stream, scene_path)) {
      n = wave_stream_read(scene_stream, scene_block, MIX_BLOCK_FRAMES);
    }
    v.frames = scene_block;
  } else if (v.kind == VOICE_MUSIC) {
    int16_t* block = music_block[v.source];
    n = vorbis_read(v.source, block, MIX_BLOCK_FRAMES);
    if (n == 0 && v.loop != 0 && vorbis_rewind(v.source))
      n = vorbis_read(v.source, block, MIX_BLOCK_FRAMES);
    v.frames = block;
  }
  // An effect has every frame at hand from its start.
  v.count = n;
  v.at = 0;
  return n > 0;
}

int fetch(MixVoice& v, int32_t* frame) {
  if (v.at >= v.count && !refill(v)) return 0;
  frame[0] = v.frames[2 * v.at];
  frame[1] = v.frames[2 * v.at + 1];
  v.at += 1;
  v.taken += 1;
  return 1;
}

// Takes the first two frames; 0 when the source has none.
int prime(MixVoice& v) {
  v.frac = 0;
  if (!fetch(v, v.cur)) return 0;
  v.next_ok = fetch(v, v.next);
  if (!v.next_ok) v.next[0] = v.next[1] = 0;
  return 1;
}

void end_voice(MixVoice& v) {
  if (v.kind == VOICE_SCENE) wave_stream_close(scene_stream);
  if (v.kind == VOICE_MUSIC) {
    vorbis_close(v.source);
    mixer.music_file[v.source][0] = 0;
  }
  v = MixVoice{};
}

int32_t kind_of(const MixVoice& v) {
  if (v.kind == VOICE_EFFECT) return SOUND_KIND_EFFECTS;
  if (v.kind == VOICE_MUSIC) return SOUND_KIND_MUSIC;
  return SOUND_KIND_SCENE;
}

// The voice's gain on each side in 1/65536: its volume, its kind's and the master volume,
// then the pan, which takes from the far side only (a centred voice at full volume is
// unchanged).
void voice_gains(const MixVoice& v, int64_t* left, int64_t* right) {
  const uint64_t volumes = static_cast<uint64_t>(v.volume) *
                           static_cast<uint64_t>(mixer.kind_volume[kind_of(v)]) *
                           static_cast<uint64_t>(platform_state.volume);
  const int64_t gain = static_cast<int64_t>(volumes * 65536 / 1000000);
  *left = v.pan > 0 ? gain * (100 - v.pan) / 100 : gain;
  *right = v.pan < 0 ? gain * (100 + v.pan) / 100 : gain;
}

void move_fade(MixVoice& v) {
  if (v.fade < v.fade_target) {
    v.fade = v.fade + v.fade_step < v.fade_target ? v.fade + v.fade_step : v.fade_target;
  } else if (v.fade > v.fade_target) {
    v.fade = v.fade - v.fade_step > v.fade_target ? v.fade - v.fade_step : v.fade_target;
  }
}

void render_voice(MixVoice& v, uint32_t n) {
  int64_t left, right;
  voice_gains(v, &left, &right);
  const bool music = v.kind == VOICE_MUSIC;
  for (uint32_t i = 0; i < n; ++i) {
    int64_t l = v.cur[0] + ((static_cast<int64_t>(v.next[0] - v.cur[0]) * v.frac) >> 32);
    int64_t r = v.cur[1] + ((static_cast<int64_t>(v.next[1] - v.cur[1]) * v.frac) >> 32);
    if (music) {
      move_fade(v);
      const int64_t g = (static_cast<int64_t>(v.fade >> 8) * (duck_curve[i] >> 8)) >> 16;
      l = (l * g) >> 16;
      r = (r * g) >> 16;
    }
    sums[2 * i] += static_cast<int32_t>((l * left) >> 16);
    sums[2 * i + 1] += static_cast<int32_t>((r * right) >> 16);
    const uint64_t position = static_cast<uint64_t>(v.frac) + v.step;
    v.frac = static_cast<uint32_t>(position);
    for (uint64_t advance = position >> 32; advance > 0; --advance) {
      if (!v.next_ok) {
        end_voice(v);
        return;
      }
      v.cur[0] = v.next[0];
      v.cur[1] = v.next[1];
      v.next_ok = fetch(v, v.next);
      if (!v.next_ok) v.next[0] = v.next[1] = 0;
    }
    if (music && v.ends_silent != 0 && v.fade == 0) {
      end_voice(v);
      return;
    }
  }
}

// The music's give-way gain for each frame of the block.
void make_duck_curve(uint32_t n) {
  const int down = mixer.gives_way != 0 && mixer.voices[MIX_SCENE_VOICE].kind != VOICE_IDLE;
  for (uint32_t i = 0; i < n; ++i) {
    if (down) {
      mixer.duck = mixer.duck > DUCK_DOWN_STEP ? mixer.duck - DUCK_DOWN_STEP : 0;
    } else {
      mixer.duck = mixer.duck < FADE_FULL - DUCK_UP_STEP ? mixer.duck + DUCK_UP_STEP : FADE_FULL;
    }
    duck_curve[i] = mixer.duck;
  }
}

int32_t refuse(int32_t why) {
  platform_state.sound_failure = why;
  return 0;
}

int32_t refuse_slot(int32_t why) {
  platform_state.sound_failure = why;
  return -1;
}

// The effect channel a new effect takes: the first idle one, else the one whose sound
// started quietest, the oldest among those.
int32_t choose_effect_channel() {
  int32_t best = 0;
  for (int32_t c = 0; c < SOUND_EFFECT_CHANNELS; ++c) {
    const MixVoice& v = mixer.voices[c];
    if (v.kind == VOICE_IDLE) return c;
    const MixVoice& b = mixer.voices[best];
    if (v.volume < b.volume || (v.volume == b.volume && v.serial - b.serial > 0x80000000u)) {
      best = c;
    }
  }
  return best;
}

}  // namespace

void mixer_render(int16_t* out, uint32_t frames) {
  if (frames > MIX_BLOCK_FRAMES) frames = MIX_BLOCK_FRAMES;
  std::memset(sums, 0, frames * 2 * sizeof sums[0]);
  make_duck_curve(frames);
  for (MixVoice& v : mixer.voices) {
    if (v.kind == VOICE_IDLE) continue;
    if (mixer.game_paused != 0 && (v.kind == VOICE_EFFECT || v.kind == VOICE_MUSIC)) continue;
    render_voice(v, frames);
  }
  for (uint32_t i = 0; i < frames * 2; ++i)
    out[i] = static_cast<int16_t>(clamp(sums[i], -32768, 32767));
}

int mixer_busy() {
  for (const MixVoice& v : mixer.voices) {
    if (v.kind != VOICE_IDLE) return 1;
  }
  return 0;
}

int mixer_start_scene(const char* path, int32_t loop) {
  mixer_stop_scene();
  if (!wave_stream_open(scene_stream, path, scene_bytes, sizeof scene_bytes)) return 0;
  std::snprintf(scene_path, sizeof scene_path, "%s", path);
  MixVoice v;
  v.kind = VOICE_SCENE;
  v.loop = loop != 0;
  v.serial = ++mixer.serial;
  v.step = step_for(scene_stream.header.rate);
  if (!prime(v)) {
    wave_stream_close(scene_stream);
    return 0;
  }
  mixer.voices[MIX_SCENE_VOICE] = v;
  return 1;
}

void mixer_stop_scene() { end_voice(mixer.voices[MIX_SCENE_VOICE]); }

int mixer_scene_busy() { return mixer.voices[MIX_SCENE_VOICE].kind != VOICE_IDLE; }

uint64_t mixer_scene_bytes() {
  const uint64_t frame_bytes = scene_stream.header.channels * (scene_stream.header.bits / 8u);
  return mixer.voices[MIX_SCENE_VOICE].taken * frame_bytes;
}

void mixer_stop_all() {
  for (MixVoice& v : mixer.voices) end_voice(v);
  for (int32_t s = 0; s < VORBIS_SLOTS; ++s) vorbis_close(s);
  wave_stream_close(scene_stream);
}

// --- Volumes and the game's holds ------------------------------------------------------

void platform_set_kind_volume(int32_t kind, int32_t percent) {
  if (kind < 0 || kind >= SOUND_KIND_COUNT) return;
  mixer.kind_volume[kind] = clamp(percent, 0, 100);
}

int32_t platform_kind_volume(int32_t kind) {
  return kind >= 0 && kind < SOUND_KIND_COUNT ? mixer.kind_volume[kind] : 0;
}

void platform_pause_game_sound(int paused) { mixer.game_paused = paused != 0; }

void platform_music_gives_way(int on) { mixer.gives_way = on != 0; }

// --- Effects ---------------------------------------------------------------------------

int32_t platform_load_effect(const char* path) {
  platform_state.sound_failure = SOUND_FAILURE_NONE;
  char host[PLATFORM_SOUND_FILE_SIZE];
  if (!host_path(path, host, sizeof host)) return refuse_slot(SOUND_FAILURE_PATH);
  if (mixer.effect_count >= SOUND_MAX_EFFECTS) return refuse_slot(SOUND_FAILURE_TOO_LONG);
  WaveStream s;
  if (!wave_stream_open(s, path)) {
    const int32_t file = platform_file_open_read(path);
    if (file == PLATFORM_NO_FILE) return refuse_slot(SOUND_FAILURE_OPEN);
    platform_file_close(file);
    return refuse_slot(SOUND_FAILURE_NOT_PLAYABLE);
  }
  const uint32_t room = EFFECT_BANK_FRAMES - mixer.bank_used;
  if (s.header.frames > room) {
    wave_stream_close(s);
    return refuse_slot(SOUND_FAILURE_TOO_LONG);
  }
  int16_t* at = bank + 2 * static_cast<size_t>(mixer.bank_used);
  uint32_t got = 0;
  for (uint32_t n; (n = wave_stream_read(s, at + 2 * got, s.header.frames - got)) > 0;) got += n;
  const uint32_t rate = s.header.rate;
  wave_stream_close(s);
  if (got == 0) return refuse_slot(SOUND_FAILURE_NOT_PLAYABLE);
  const int32_t slot = mixer.effect_count;
  mixer.effects[slot] = EffectSlot{mixer.bank_used, got, rate};
  mixer.bank_used += got;
  mixer.effect_count += 1;
  return slot;
}

void platform_clear_effects() {
  platform_stop_effects();
  for (EffectSlot& e : mixer.effects) e = EffectSlot{};
  mixer.effect_count = 0;
  mixer.bank_used = 0;
}

int32_t platform_play_effect(int32_t slot, int32_t volume, int32_t pan) {
  if (slot < 0 || slot >= mixer.effect_count || mixer.effects[slot].frames == 0) return -1;
  const EffectSlot& e = mixer.effects[slot];
  const int32_t channel = choose_effect_channel();
  end_voice(mixer.voices[channel]);
  MixVoice v;
  v.kind = VOICE_EFFECT;
  v.volume = clamp(volume, 0, 100);
  v.pan = clamp(pan, -100, 100);
  v.serial = ++mixer.serial;
  v.source = slot;
  v.step = step_for(e.rate);
  v.frames = bank + 2 * static_cast<size_t>(e.offset);
  v.count = e.frames;
  prime(v);
  mixer.voices[channel] = v;
  sound_output_start();
  return channel;
}

void platform_stop_effects() {
  for (int32_t c = 0; c < SOUND_EFFECT_CHANNELS; ++c) end_voice(mixer.voices[c]);
}

// --- Music -----------------------------------------------------------------------------

int platform_play_music(const char* path, int32_t fade_frames) {
  platform_state.sound_failure = SOUND_FAILURE_NONE;
  char shown[PLATFORM_SOUND_FILE_SIZE];
  if (!host_path(path, shown, sizeof shown)) return refuse(SOUND_FAILURE_PATH);
  // The slot of the new track: a free one, else the one already fading out.
  int32_t slot = -1;
  for (int32_t s = 0; s < VORBIS_SLOTS && slot < 0; ++s) {
    if (mixer.voices[MIX_MUSIC_VOICE + s].kind == VOICE_IDLE) slot = s;
  }
  for (int32_t s = 0; s < VORBIS_SLOTS && slot < 0; ++s) {
    if (mixer.voices[MIX_MUSIC_VOICE + s].fade_target == 0) slot = s;
  }
  if (slot < 0) slot = 1;
  end_voice(mixer.voices[MIX_MUSIC_VOICE + slot]);
  const int32_t opened = vorbis_open_file(slot, path);
  if (opened == VORBIS_NO_FILE) return refuse(SOUND_FAILURE_OPEN);
  if (opened == VORBIS_TOO_LONG) return refuse(SOUND_FAILURE_TOO_LONG);
  MixVoice v;
  v.kind = VOICE_MUSIC;
  v.loop = 1;
  v.serial = ++mixer.serial;
  v.source = slot;
  v.step = step_for(vorbis_rate(slot));
  if (opened != VORBIS_OPENED || !prime(v)) {
    vorbis_close(slot);
    return refuse(SOUND_FAILURE_NOT_VORBIS);
  }
  platform_stop_music(fade_frames);  // what played fades out under it
  if (fade_frames > 0) {
    v.fade = 0;
    v.fade_step = fade_step_for(fade_frames);
  }
  mixer.voices[MIX_MUSIC_VOICE + slot] = v;
  std::memcpy(mixer.music_file[slot], shown, sizeof shown);
  sound_output_start();
  return 1;
}

void platform_stop_music(int32_t fade_frames) {
  for (int32_t s = 0; s < VORBIS_SLOTS; ++s) {
    MixVoice& v = mixer.voices[MIX_MUSIC_VOICE + s];
    if (v.kind == VOICE_IDLE) continue;
    if (fade_frames <= 0) {
      end_voice(v);
      continue;
    }
    v.fade_target = 0;
    v.fade_step = fade_step_for(fade_frames);
    v.ends_silent = 1;
  }
}

const char* platform_music_file() {
  for (int32_t s = 0; s < VORBIS_SLOTS; ++s) {
    const MixVoice& v = mixer.voices[MIX_MUSIC_VOICE + s];
    if (v.kind == VOICE_MUSIC && v.fade_target != 0) return mixer.music_file[s];
  }
  return "";
}
