// The table of the engine's state blocks. A block is reset in place to a value-initialised
// object (zeroed, then the member initialisers), the way static storage starts, so even
// the padding bytes equal a fresh process's and no multi-megabyte temporary is made.
#include "shell/engine_state.h"

#include <memory>
#include <type_traits>

#include "assets/texture_bank.h"
#include "episode/episode.h"
#include "gameplay/entities.h"
#include "hud/toast.h"
#include "level/level_file.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "platform/mixer.h"
#include "platform/platform_state.h"
#include "preview/preview_request.h"
#include "render/frame_buffer.h"
#include "render/sprites.h"
#include "render/wall_caster.h"
#include "shell/demo.h"
#include "shell/engine_hooks.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "shell/pad_keys.h"
#include "shell/save_game.h"
#include "shell/save_layout.h"
#include "shell/settings.h"
#include "sound/game_sound.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

namespace {

template <typename T>
void value_initialise(T& object) {
  std::destroy_at(&object);
  ::new (static_cast<void*>(&object)) T();
}

template <auto& OBJECT>
constexpr StateBlock block(const char* name) {
  return StateBlock{name, &OBJECT, sizeof OBJECT, [] { value_initialise(OBJECT); }};
}

// A block a save game holds, with the description of its fields.
template <auto& OBJECT>
constexpr StateBlock saved_block(const char* name) {
  using T = std::remove_cvref_t<decltype(OBJECT)>;
  static_assert(described_for_saves<T>, "a saved block needs a description of its fields");
  return StateBlock{name, &OBJECT, sizeof OBJECT, [] { value_initialise(OBJECT); },
                    saved_layout_of<T>};
}

void reset_frame_buffer() {
  for (uint32_t& pixel : frame_buffer) pixel = 0;
}

// Everything that carries from frame to frame. Scratch buffers that every use rewrites
// (the file being read, the dump being written) are not state. A save game holds the
// blocks of the game itself; the renderer's buffers are redrawn every frame, and the
// shell's, the settings' and the platform's blocks belong to the run, not to the game.
const StateBlock BLOCKS[] = {
    // The world and the player.
    saved_block<world>("world"),
    saved_block<player>("player"),
    saved_block<stats>("stats"),
    saved_block<options>("options"),
    saved_block<input>("input"),
    saved_block<entity_states>("entity_states"),
    block<level_staging>("level_staging"),
    // Light, scenes and messages.
    saved_block<lights>("lights"),
    block<shading>("shading"),
    saved_block<scene>("scene"),
    saved_block<toast>("toast"),
    // The renderer.
    block<sprite_state>("sprite_state"),
    block<column_buffers>("column_buffers"),
    block<texture_bank>("texture_bank"),
    StateBlock{"frame_buffer", frame_buffer, sizeof frame_buffer, reset_frame_buffer},
    // The shell and the preview server.
    block<shell>("shell"),
    block<run_options>("run_options"),
    block<keys_now>("keys_now"),
    block<mouse_turning>("mouse_turning"),
    block<pad_keys>("pad_keys"),
    block<demo>("demo"),
    block<saves>("saves"),
    block<preview>("preview"),
    // The player's settings.
    block<settings>("settings"),
    block<view_settings>("view_settings"),
    // The game's sound: effects, music, the sound log.
    block<game_sound>("game_sound"),
    // The platform: headless or not, the clock, the sound that plays, the mounted files, the
    // mixer.
    block<platform_state>("platform_state"),
    block<mixer>("mixer"),
    // The episode played, for the saves (its files are content, read once, like the pack).
    block<episode>("episode"),
};

}  // namespace

const StateBlock* engine_state_blocks(uint32_t* count) {
  *count = sizeof BLOCKS / sizeof BLOCKS[0];
  return BLOCKS;
}

void reset_engine_state() {
  close_sound_log();
  platform_sound_out_close();
  platform_silence();
  for (const StateBlock& b : BLOCKS) b.reset();
  texture_bank_changed();  // the reset cleared the bank
  install_engine_hooks();
}
