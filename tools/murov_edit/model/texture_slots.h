// What each of the sixteen texture slots holds and serves: its name in the game's built-in
// procedural set or in the texture pack the game ships, the tile code or entity kind it is
// drawn for, and the slot an entity of each kind is given when it is added.
#pragma once

#include <cstdint>
#include <string>

// Which set of images a level's slots come from.
enum class SlotSource { BUILT_IN, SHIPPED_PACK, OTHER_PACK };

// The slot's name: the built-in image ("brick", "empty"), the shipped pack's image
// ("crates", "guard"), or "slot N" for another pack.
std::string slot_name(int32_t slot, SlotSource source);

// What the game draws with the slot: "walls of code 2", "the closed door (code 5)",
// "enemies (an entity with behaviour 0 in this slot is one)", ...
const char* slot_use(int32_t slot);

// The slot an added entity of this kind gets: the enemy, medkit, ammunition and barrel
// slots that give an entity its kind, the switch and key images of the shipped pack
// (slots 12 and 6), and the lamp (10) for decoration.
uint32_t slot_of_kind(int32_t kind);
