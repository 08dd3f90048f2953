// The texture slots' names and uses.
#include "murov_edit/model/texture_slots.h"

#include "level/entity_kinds.h"

namespace {

// clang-format off
const char* const BUILT_IN_NAMES[16] = {
    "black", "brick", "planks", "blocks", "plate", "door", "black", "stripes",
    "glass", "slabs", "post", "barrel", "pillar",
    "empty (transparent)", "empty (transparent)", "empty (transparent)"};
// clang-format on

// The shipped pack's image names, slot by slot, from the build's list of its images.
const char* const SHIPPED_NAMES[16] = {MUROV_SHIPPED_SLOT_NAMES};

}  // namespace

std::string slot_name(int32_t slot, SlotSource source) {
  if (slot < 0 || slot >= 16) return "slot " + std::to_string(slot);
  switch (source) {
    case SlotSource::BUILT_IN:
      return BUILT_IN_NAMES[slot];
    case SlotSource::SHIPPED_PACK:
      return SHIPPED_NAMES[slot];
    case SlotSource::OTHER_PACK:
      break;
  }
  return "slot " + std::to_string(slot);
}

const char* slot_use(int32_t slot) {
  // clang-format off
  static const char* const uses[16] = {
      "nothing (code 0 is the floor)",
      "walls of code 1", "walls of code 2", "walls of code 3", "walls of code 4",
      "the closed door (code 5)",
      "no walls (code 6 is the open door); the shipped pack's key",
      "walls of code 7",
      "glass (code 8)",
      "walls of code 9",
      "a sprite (code 10 walls show the portal texture); the shipped pack's lamp",
      "walls of code 11; barrels (an entity of behaviour 0 here is one)",
      "walls of code 12; the shipped pack's switch",
      "walls of code 13; enemies (an entity of behaviour 0 here is one)",
      "walls of code 14; medkits (an entity of behaviour 0 here is one)",
      "walls of code 15; ammunition (an entity of behaviour 0 here is one)"};
  // clang-format on
  return slot >= 0 && slot < 16 ? uses[slot] : "";
}

uint32_t slot_of_kind(int32_t kind) {
  switch (kind) {
    case KIND_ENEMY:
      return TEXTURE_SLOT_ENEMY;
    case KIND_MEDKIT:
      return TEXTURE_SLOT_MEDKIT;
    case KIND_AMMO_PACK:
      return TEXTURE_SLOT_AMMO_PACK;
    case KIND_BARREL:
      return TEXTURE_SLOT_BARREL;
    case KIND_SWITCH:
      return TEXTURE_SLOT_PILLAR;  // the shipped pack's switch
    case KIND_KEY:
      return 6;  // the shipped pack's key: open doors never draw slot 6 as a wall
    default:
      return TEXTURE_SLOT_POST;
  }
}
