// Which event plays which sound: one table, in the order of SoundEvent.
#include "sound/sound_events.h"

namespace {

constexpr const char* EVENT_SOUNDS[SOUND_EVENT_COUNT] = {
    "knife",        "pistol",        "shotgun",     "empty",       "door_open",
    "door_close",   "pickup_health", "pickup_ammo", "pickup_key",  "switch",
    "enemy_alert",  "enemy_attack",  "enemy_pain",  "enemy_death", "player_pain",
    "player_death", "barrel",        "portal",      "use_nothing",
};

}  // namespace

const char* sound_event_name(int32_t event) {
  return event >= 0 && event < SOUND_EVENT_COUNT ? EVENT_SOUNDS[event] : "";
}
