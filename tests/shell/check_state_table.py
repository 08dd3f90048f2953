#!/usr/bin/env python3
"""Every writable global of the engine's libraries is either a block of the engine's state
table (shell/engine_state.cpp, so the one reset and a save game reach it) or named below
with the reason it is not state. A new global that is neither fails the tests.

Usage: check_state_table.py ENGINE_STATE_FRESH LIBRARY.a...
"""
import re
import subprocess
import sys

# (object file, symbol as nm -C prints it): why it is not state.
NOT_STATE = {
    ("angle_tables.cpp.o", "sin_table"): "filled once at start-up, then only read",
    ("angle_tables.cpp.o", "cos_table"): "filled once at start-up, then only read",
    ("angle_tables.cpp.o", "column_angle"): "filled once at start-up, then only read",
    ("angle_tables.cpp.o", "column_cos"): "filled once at start-up, then only read",
    ("world_hooks.cpp.o", "world_hooks"): "wiring, installed by start-up and by the reset",
    ("scene_playback.cpp.o", "scene_hooks"): "wiring, installed by start-up and by the reset",
    ("engine_state.cpp.o", "(anonymous namespace)::BLOCKS"): "the state table itself",
    ("sprite_runs.cpp.o", "sprite_run_cache"): "derived from the texture bank, made again after its change counter moved",
    ("texture_bank.cpp.o", "texture_bank_changes"): "counts the writes to the texture bank over the whole process, so a reset never brings it back",
    ("wall_caster.cpp.o", "wall_textures"): "derived from the texture bank, made again after its change counter moved",
    ("light_sources.cpp.o", "light_line_cache"): "derived from the tile map and the light positions and checked against them every light frame",
    ("minimap.cpp.o", "minimap_picture"): "derived from the tile map and checked against it on every draw",
    ("level_checks.cpp.o", "(anonymous namespace)::CHECK_INFO"): "constant words of the checks",
    ("level_checks.cpp.o", "(anonymous namespace)::UNKNOWN_CHECK"): "constant words of the checks",
    ("demo.cpp.o", "(anonymous namespace)::DEMO_KEYS"): "constant key names",
    ("launch_options.cpp.o", "(anonymous namespace)::GAME_KEYWORDS"): "constant keywords",
    ("present_choice.cpp.o", "(anonymous namespace)::CPU_RASTERISERS"): "constant renderer names",
    ("frame_buffer.cpp.o", "(anonymous namespace)::guarded_frame"): "the sanitizer builds' frame buffer storage, guards around it (frame_buffer is the block)",
    ("frame_buffer.cpp.o", "(anonymous namespace)::guards_poisoned"): "set once before main in the sanitizer builds",
    ("level_file.cpp.o", "(anonymous namespace)::file_bytes"): "the file a load reads, rewritten by each load",
    ("demo.cpp.o", "(anonymous namespace)::demo_text"): "the loaded demo's text; demo.length says how much is valid",
    ("launch_options.cpp.o", "(anonymous namespace)::game_line"): "rebuilt from argv by the run options",
    ("command_line.cpp.o", "(anonymous namespace)::command_line"): "the process's command line",
    ("command_line_quoting.cpp.o", "rebuild_command_line(int, char**)::line"): "the process's command line",
    ("wave_header.cpp.o", "(anonymous namespace)::skip_buffer"): "scratch of the wave reader",
    ("clock.cpp.o", "(anonymous namespace)::sleep_failure_reported"): "a report made once per process",
    ("shared_memory.cpp.o", "(anonymous namespace)::lost_view_exit_code"): "the preview server's set-up, once per process",
    ("save_game.cpp.o", "(anonymous namespace)::save_bytes"): "the save being written or read, rewritten by each",
    ("save_game.cpp.o", "(anonymous namespace)::blocks_before"): "the game as it was during one load, rewritten by each",
    ("save_game.cpp.o", "(anonymous namespace)::under_notice"): "the rows under the notice during one presentation",
    ("settings.cpp.o", "(anonymous namespace)::settings_text"): "the settings file's text, rewritten by each read or write",
    ("preview_host.cpp.o", "(anonymous namespace)::name_counter"): "the editors' side of the preview protocol, which the game never runs",
    ("episode.cpp.o", "played_episode"): "the episode's files, read once at start-up like the texture pack, then only read (the episode block names what is played)",
    ("episode.cpp.o", "(anonymous namespace)::listing"): "scratch of one listing of the installed episodes",
    ("level_music.cpp.o", "(anonymous namespace)::said"): "a report made once: the last music file whose fault was said",
    ("backend.cpp.o", "windowed_back_end"): "wiring: the host's windowed back end, installed by start-up and by the reset",
}
# The mixer's room: the effect bank's samples (the slots that say what is where are in the
# mixer block), the blocks of samples being mixed, the open file of the scene's wave and the
# tracks' compressed bytes and decoders, each in an arena of its own. A reset lets go of
# them first (platform_silence); a save game holds none of them.
for obj, name, why in (
        ("mixer.cpp.o", "bank", "the effect bank's samples, read from the files at start-up"),
        ("mixer.cpp.o", "scene_block", "scratch of the mix: the scene wave's decoded block"),
        ("mixer.cpp.o", "scene_bytes", "the scene wave's samples as read from its file"),
        ("mixer.cpp.o", "music_block", "scratch of the mix: the tracks' decoded blocks"),
        ("mixer.cpp.o", "sums", "scratch of the mix: one block's sums"),
        ("mixer.cpp.o", "duck_curve", "scratch of the mix: one block's music gain"),
        ("mixer.cpp.o", "scene_stream", "the open file of the scene's wave, a host resource"),
        ("mixer.cpp.o", "scene_path", "the path of the open scene wave, to start its loops again"),
        ("sound.cpp.o", "frame_block", "scratch of the mix: one frame's samples"),
        ("wave_stream.cpp.o", "raw_bytes", "scratch of the wave reader"),
        ("vorbis_decoder.cpp.o", "file_bytes", "the tracks' compressed bytes, read when a track starts"),
        ("vorbis_decoder.cpp.o", "arenas", "the decoders' own memory"),
        ("vorbis_decoder.cpp.o", "slots", "the decoders of the open tracks, in their arenas"),
        ("sdl_sound.cpp.o", "feed_block", "scratch of the mix: the block fed to the device")):
    NOT_STATE[(obj, f"(anonymous namespace)::{name}")] = why
NOT_STATE[("vorbis_decoder.cpp.o", "crc_table")] = "stb_vorbis's CRC table, filled once and then only read"
# Constant tables of stb_vorbis that it does not mark so (an optimised build folds some away).
for name in ("vorbis_validate(unsigned char*)::vorbis", "ilog(int)::log2_4", "ogg_page_header",
             "inverse_db_table", "channel_position",
             "vorbis_decode_packet_rest(stb_vorbis*, int*, Mode*, int, int, int, int, int*)::range_list",
             "convert_samples_short(int, short**, int, int, float**, int, int)::channel_selector"):
    NOT_STATE[("vorbis_decoder.cpp.o", name)] = "a constant table of stb_vorbis that it does not mark so"
# Where the program and its data lie: found once per process from the program's place.
for name in ("program_dir", "program_dir_known", "data_dir", "data_place"):
    NOT_STATE[("data_dir.cpp.o", f"(anonymous namespace)::{name}")] = "where the program and its data lie, found once per process"

# The state dump's writer: scratch of one write.
for name in ("capacity", "dump_buffer", "failure", "first_in_group", "first_in_list", "in_list_item",
             "out", "overflow", "used"):
    NOT_STATE[("state_dump.cpp.o", f"(anonymous namespace)::{name}")] = "scratch of one state dump"
# The host's resources in the windowed back end: the window, the audio device, the X
# connection, the open game controllers, the mouse held by the window. A reset cannot give them back, and a save game must not hold them.
for obj, name in (("sdl_present.cpp.o", "present"), ("sdl_present.cpp.o", "shown"),
                  ("sdl_window.cpp.o", "enter_taken"), ("sdl_window.cpp.o", "fullscreen"),
                  ("sdl_window.cpp.o", "pump"), ("sdl_window.cpp.o", "window"),
                  ("sdl_window.cpp.o", "mouse_captured"), ("sdl_window.cpp.o", "shows_nothing"),
                  ("sdl_pads.cpp.o", "pads"), ("sdl_sound.cpp.o", "device"),
                  ("sdl_window.cpp.o", "screens"),
                  ("x_events.cpp.o", "display"), ("x_present.cpp.o", "shm_error"),
                  ("x_present.cpp.o", "xp")):
    NOT_STATE[(obj, f"(anonymous namespace)::{name}")] = "a host resource of the windowed back end"


# objdump -t: address, seven flag characters, section, a tab, size, name.
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (.*)$")
WRITABLE = re.compile(r"^\.(bss|data|data\.rel|data\.rel\.local|tbss|tdata)(\..*)?$")
READ_ONLY = re.compile(r"^\.data\.rel\.ro")
SANITIZER = ("__odr_asan", "__asan", "__sancov", "__ubsan")


def main():
    fresh, libraries = sys.argv[1], sys.argv[2:]
    blocks = set(subprocess.run([fresh, "--names"], capture_output=True, text=True, check=True).stdout.split())
    found = set()
    failures = []
    for library in libraries:
        dump = subprocess.run(["objdump", "-t", "-C", library], capture_output=True, text=True, check=True)
        obj = None
        for line in dump.stdout.splitlines():
            if line.endswith("file format elf64-x86-64"):
                obj = line.split(":")[0]
                continue
            match = SYMBOL.match(line)
            if not match or "O" not in match.group(1):
                continue
            section, symbol = match.group(2), match.group(3)
            found.add(symbol)
            if not WRITABLE.match(section) or READ_ONLY.match(section) or symbol.startswith(SANITIZER):
                continue
            if symbol in blocks or (obj, symbol) in NOT_STATE:
                continue
            failures.append(f"{obj}: {symbol} is a global that is neither in the state table nor named as not state")
    for block in sorted(blocks - found):
        failures.append(f"state block {block} names no global of the libraries")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"check_state_table: {len(blocks)} state blocks, every other writable global named as not state")
    return 0


if __name__ == "__main__":
    sys.exit(main())
