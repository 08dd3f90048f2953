// Each level's music: a looping Ogg Vorbis track. In an episode whose manifest names the
// level's track (music.LEVEL.dat=music/FILE.ogg, episode/episode_manifest.h), that one;
// else the one named in the music file beside the level, NAME.music beside NAME.dat
// (level/level_music_file.h has its rule), a file of the music folder (assets\music\).
// A level with neither has no music.
#pragma once

#include <cstdint>

constexpr const char* MUSIC_FOLDER = "assets\\music\\";

// The track of the level loaded by level_name ("" for the built-in level) as an engine path
// into out; 0, out empty, when the level has no music. A music file that is there but
// damaged is said once on standard error.
int level_music_track(const char* level_name, char* out, uint32_t size);

// A level was installed: its track starts, fading in over fade_frames while what played
// fades out; the same track as before goes on; a level without music fades the music
// out. Only with the game's sound on.
void start_level_music(const char* level_name, int32_t fade_frames);

// After a save was loaded: the music of its level (the last portal's destination, or the
// start level when the save was made before any portal), at once.
void start_loaded_level_music();
