// Each level's music: a looping Ogg Vorbis track named in a small text file beside the
// level, NAME.music beside NAME.dat (the level's file name with its extension ".dat"
// replaced). The file holds name=value lines, blank lines and '#' comments, at most 1023
// bytes; the one name read is music, whose value is a file name in the music folder
// (assets\music\), ending in ".ogg":
//
//     # the checkpoint
//     music=checkpoint.ogg
//
// A level without such a file has no music. An episode's manifest can name a level's
// track with the same music=NAME.
#pragma once

#include <cstdint>

constexpr const char* MUSIC_FOLDER = "assets\\music\\";
constexpr const char* MUSIC_FILE_EXTENSION = ".music";

// The track named beside the level loaded by level_name ("" for the built-in level) as an
// engine path into out; 0, out empty, when the level has no music file or it names none.
// A file that is there but damaged is said once on standard error.
int level_music_track(const char* level_name, char* out, uint32_t size);

// A level was installed: its track starts, fading in over fade_frames while what played
// fades out; the same track as before goes on; a level without music fades the music
// out. Only with the game's sound on.
void start_level_music(const char* level_name, int32_t fade_frames);

// After a save was loaded: the music of its level (the last portal's destination, or the
// start level when the save was made before any portal), at once.
void start_loaded_level_music();
