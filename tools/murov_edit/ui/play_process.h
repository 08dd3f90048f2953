// The game's process for Play from here, on each host: started in its folder, reaped when
// it ends; and whether another editor's process still runs.
#pragma once

#include <cstdint>
#include <string>

// Starts the game with the level (a path relative to folder) in folder. False with error.
bool start_game_process(const std::string& game, const std::string& folder,
                        const std::string& level, std::string& error);
// Forgets the games that have ended; true while one started here still runs.
bool reap_game_processes();
int64_t own_process_id();
bool process_runs(int64_t pid);
// Puts the level's neighbour (a file or folder) into the play folder: a link where the
// host has them for every user, else a copy.
void place_neighbour(const std::string& from, const std::string& to);
