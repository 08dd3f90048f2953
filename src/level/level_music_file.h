// The music file beside a level: NAME.music beside NAME.dat (the level's file name with
// its ".dat" replaced; a name of another kind gets ".music" added), text of name=value
// lines, blank lines and '#' comments, at most 1023 bytes. The one name read is music,
// whose value is a track of the music folder: a bare name ending in ".ogg"
// (is_music_file_name). Other names are passed over, so a file may carry more later.
//
//     # the checkpoint
//     music=checkpoint.ogg
//
// The game's sound reads it when a level is installed; the episode checks and gathering
// read it the same way, so the two agree on what a level's music is.
#pragma once

#include <cstdint>

constexpr const char* MUSIC_FILE_EXTENSION = ".music";
constexpr uint32_t MUSIC_FILE_MAX_BYTES = 1023;
constexpr uint32_t MUSIC_TRACK_NAME_SIZE = 64;  // a track's name and its NUL

// The music file's name for a level's file name or path ("map.dat" gives "map.music",
// "assets\\level2.DAT" gives "assets\\level2.music"). 0 when it does not fit in size.
int music_file_name(const char* level_name, char* out, uint32_t size);

// Reads a music file's text. Returns 1 with track the value of music= ("" when the file
// names none), or 0 with fault saying what is damaged ("line 2 is not name=value").
int parse_music_file(const char* text, uint32_t length, char (&track)[MUSIC_TRACK_NAME_SIZE],
                     char* fault, uint32_t fault_size);
