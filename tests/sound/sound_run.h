// Headless runs of the game with its sound on, for the sound tests: a scratch directory
// with an effect wave for every event (each a different constant, so the mixed output
// tells them apart), a level and a demo; the run's sound log as lines and its wave output
// as samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sound/sound_events.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

struct SoundLine {
  uint32_t frame;
  int32_t channel;
  std::string name;
  int32_t volume;
  int32_t pan;
};

struct SoundRun {
  CommandRun command;
  std::vector<SoundLine> lines;
  std::vector<int16_t> samples;  // the wave output's, interleaved left and right
  std::string wave;              // the wave output's bytes

  // The lines naming this sound.
  std::vector<SoundLine> named(const std::string& name) const {
    std::vector<SoundLine> out;
    for (const SoundLine& l : lines) {
      if (l.name == name) out.push_back(l);
    }
    return out;
  }
  // 1 when frame f's 768 sample frames (the first frame is 1) are all zero.
  bool silent_frame(uint32_t f) const {
    for (size_t i = (f - 1) * 1536; i < f * 1536 && i < samples.size(); ++i) {
      if (samples[i] != 0) return false;
    }
    return true;
  }
};

// 1 when every sample of frames first..last (1-based, inclusive) is value.
inline bool frames_hold(const SoundRun& run, uint32_t first, uint32_t last, int16_t value) {
  for (size_t i = (first - 1) * 1536; i < last * 1536; ++i) {
    if (i >= run.samples.size() || run.samples[i] != value) return false;
  }
  return true;
}

// A wave of the mixer's own format holding one value on both sides for n frames.
inline std::string constant_wave_file(int16_t value, uint32_t n) {
  std::string data;
  for (uint32_t i = 0; i < 2 * n; ++i) data += le16(static_cast<uint16_t>(value));
  return wave_file(16, 2, 48000, data);
}

// The value an event's wave holds in the sound directory of sound_scratch().
inline int16_t effect_value(int32_t event) { return static_cast<int16_t>(100 * (event + 1)); }

// Makes assets/sounds with every event's effect, 4 frames (3072 sample frames) long.
inline void write_effect_waves() {
  std::filesystem::create_directories("assets/sounds");
  for (int32_t e = 0; e < SOUND_EVENT_COUNT; ++e) {
    write_file("assets/sounds/" + std::string(sound_event_name(e)) + ".wav",
               constant_wave_file(effect_value(e), 3072));
  }
}

// Plays run.demo with the arguments given (what to play and the options), writing the sound
// log and the wave output.
inline SoundRun run_demo_with_sound(const std::string& demo, const std::string& args) {
  write_file("run.demo", demo);
  std::filesystem::remove("sound.log");
  std::filesystem::remove("out.wav");
  SoundRun run;
  run.command = run_murov(args +
                          " --headless --playdemo run.demo --sound-log sound.log "
                          "--sound-out out.wav --dump-state state.json");
  std::istringstream log(read_file("sound.log"));
  for (SoundLine l; log >> l.frame >> l.channel >> l.name >> l.volume >> l.pan;)
    run.lines.push_back(l);
  run.wave = read_file("out.wav");
  for (size_t i = 44; i + 1 < run.wave.size(); i += 2) {
    run.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(run.wave[i]) |
                                               static_cast<uint8_t>(run.wave[i + 1]) << 8));
  }
  return run;
}

// Plays demo on the level (assets/NAME) with the options given, writing the sound log and
// the wave output.
inline SoundRun run_with_sound(const LevelBuilder& level, const std::string& demo,
                               const std::string& options = "--game",
                               const std::string& name = "sound.dat") {
  write_file("assets/" + name, level.bytes());
  return run_demo_with_sound(demo, name + " " + options);
}
