// Where a tool finds the game that serves its previews when --server names none.
#pragma once

#include <string>

// The game file game_name beside the tool started as self (its argv[0]); else, for a tool
// installed in PREFIX/bin, the game installed in PREFIX/games; else, when self has no
// directory (the tool was found in the PATH), game_name alone, for the PATH to find.
std::string default_game_path(const std::string& self, const std::string& game_name);
