// The game's sound events, each a named sound: the wave file NAME.wav in the sound folder.
#pragma once

#include <cstdint>

enum SoundEvent : int32_t {
  SOUND_KNIFE = 0,
  SOUND_PISTOL,
  SOUND_SHOTGUN,
  SOUND_EMPTY,  // a shot with too little ammunition
  SOUND_DOOR_OPEN,
  SOUND_DOOR_CLOSE,
  SOUND_PICKUP_HEALTH,
  SOUND_PICKUP_AMMO,
  SOUND_PICKUP_KEY,
  SOUND_SWITCH,
  SOUND_ENEMY_ALERT,  // an enemy first sees the player
  SOUND_ENEMY_ATTACK,
  SOUND_ENEMY_PAIN,
  SOUND_ENEMY_DEATH,
  SOUND_PLAYER_PAIN,
  SOUND_PLAYER_DEATH,
  SOUND_BARREL,
  SOUND_PORTAL,
  SOUND_USE_NOTHING,  // use pressed with nothing in reach
  SOUND_EVENT_COUNT
};

// The sound an event plays ("pistol"); "" for a number that is no event.
const char* sound_event_name(int32_t event);
