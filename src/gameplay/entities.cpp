// Entity behaviour: behaviour-word decoding, enemies that see, chase and strike, pickups,
// switches, and the restart after death.
#include "gameplay/entities.h"

#include "hud/toast.h"
#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "math/cp1251.h"
#include "math/int_ops.h"
#include "sound/game_sound.h"
#include "state/input_state.h"
#include "state/tile_map.h"
#include "world/world_frozen.h"

EntityState entity_states;

namespace {

constexpr int32_t ENEMY_DEAD_ZONE = 16;           // no step on an axis this close to the player
constexpr int32_t ENEMY_ATTACK_REACH2 = 48 * 48;  // squared reach of a strike
constexpr int32_t ENEMY_ATTACK_FRAMES = 35;
constexpr int32_t ENEMY_DAMAGE = 8;
constexpr int32_t ENEMY_HIT_FLASH = 6;
constexpr int32_t BODY_FRAMES = 120;  // a dying enemy's body stays this long
constexpr int32_t PICKUP_REACH = 32;  // half-width of the square an item is taken in
constexpr int32_t SWITCH_REACH = 48;
constexpr int32_t RESTART_HEALTH = 100;
constexpr int32_t RESTART_AMMO = 50;

constexpr auto MEDKIT_TEXT = cp1251("АПТЕЧКА +25 ЗДОРОВЬЯ");
constexpr auto AMMO_TEXT = cp1251("БОЕПРИПАСЫ +20 ПАТРОНОВ");
constexpr auto KEY_TEXT = cp1251("ПОЛУЧЕН КЛЮЧ");
constexpr auto SWITCH_ON_TEXT = cp1251("ПЕРЕКЛЮЧАТЕЛЬ: ВКЛ");
constexpr auto SWITCH_OFF_TEXT = cp1251("ПЕРЕКЛЮЧАТЕЛЬ: ВЫКЛ");

// Enemies walk only into cells that block nothing: empty cells and open doors.
bool cell_blocks(int32_t x, int32_t y) {
  return is_solid_tile(tile_at(cell_of(x), cell_of(y))) != 0;
}

void restart_after_death() {
  stats.health = RESTART_HEALTH;
  stats.ammo = RESTART_AMMO;
  stats.dead = 0;
  stats.damage_flash_timer = 0;
  load_start_level();
}

void take_item(int32_t i, int32_t points, const char* text, int32_t frames, int32_t colour,
               int32_t sound) {
  world.entities[i].texture = 0;
  play_sound_event(sound);
  entity_states.kind[i] = KIND_DECORATION;
  stats.score = wrap_add(stats.score, points);
  show_toast(text, frames, colour);
}

void update_pickup(int32_t i, uint32_t adx, uint32_t ady) {
  if (adx >= PICKUP_REACH || ady >= PICKUP_REACH) return;
  switch (entity_states.kind[i]) {
    case KIND_MEDKIT:
      if (stats.health >= stats.max_health) return;  // stays for later
      stats.health = stats.health + 25 < stats.max_health ? stats.health + 25 : stats.max_health;
      take_item(i, 25, MEDKIT_TEXT, 75, 0x00FF00, SOUND_PICKUP_HEALTH);
      break;
    case KIND_AMMO_PACK:
      stats.ammo = stats.ammo + 20 < stats.max_ammo ? stats.ammo + 20 : stats.max_ammo;
      take_item(i, 10, AMMO_TEXT, 75, 0xFFFF00, SOUND_PICKUP_AMMO);
      break;
    default:
      stats.keys = wrap_add(stats.keys, 1);
      take_item(i, 50, KEY_TEXT, 90, 0x00FFFF, SOUND_PICKUP_KEY);
      break;
  }
}

// use_unclaimed: the frame's use press, until a switch takes it.
void update_switch(int32_t i, uint32_t adx, uint32_t ady, int32_t& use_unclaimed) {
  if (adx >= SWITCH_REACH || ady >= SWITCH_REACH || use_unclaimed == 0) return;
  use_unclaimed = 0;  // one press toggles one switch: the first within reach
  note_use_answered();
  entity_states.state[i] ^= 1;
  play_sound_event_at(SOUND_SWITCH, world.entities[i].x, world.entities[i].y);
  if (entity_states.state[i] != 0) {
    show_toast(SWITCH_ON_TEXT, 60, 0x00FF00);
  } else {
    show_toast(SWITCH_OFF_TEXT, 60, 0xFFFF00);
  }
}

// One enemy's frame; returns 1 when its strike killed the player.
int update_enemy(int32_t i, int32_t dx, int32_t dy, int32_t d2) {
  EntityRecord& e = world.entities[i];
  if (entity_states.state[i] == ENTITY_DYING) {
    entity_states.timer[i] += 1;
    if (entity_states.timer[i] >= BODY_FRAMES) e.texture = 0;
    return 0;
  }
  const int32_t sight = entity_states.sight_range[i];
  if (d2 > wrap_mul(sight, sight)) return 0;
  if (entity_states.state[i] != ENTITY_CHASING) play_sound_event_at(SOUND_ENEMY_ALERT, e.x, e.y);
  entity_states.state[i] = ENTITY_CHASING;
  const int32_t speed = entity_states.speed[i];
  const int32_t mx = dx > ENEMY_DEAD_ZONE ? speed : dx < -ENEMY_DEAD_ZONE ? -speed : 0;
  const int32_t my = dy > ENEMY_DEAD_ZONE ? speed : dy < -ENEMY_DEAD_ZONE ? -speed : 0;
  if (mx != 0 && !cell_blocks(wrap_add(e.x, mx), e.y)) e.x = wrap_add(e.x, mx);
  if (my != 0 && !cell_blocks(e.x, wrap_add(e.y, my))) e.y = wrap_add(e.y, my);
  // The reach is judged from where the enemy stood before its step. The count is kept
  // when the player steps away, so it resumes where it stopped.
  if (d2 > ENEMY_ATTACK_REACH2) return 0;
  entity_states.timer[i] += 1;
  if (entity_states.timer[i] < ENEMY_ATTACK_FRAMES) return 0;
  entity_states.timer[i] = 0;
  stats.health = stats.health > ENEMY_DAMAGE ? stats.health - ENEMY_DAMAGE : 0;
  stats.damage_flash_timer = ENEMY_HIT_FLASH;
  play_sound_event_at(SOUND_ENEMY_ATTACK, e.x, e.y);
  if (stats.health != 0) {
    play_sound_event(SOUND_PLAYER_PAIN);
    return 0;
  }
  stats.dead = 1;
  play_sound_event(SOUND_PLAYER_DEATH);
  return 1;
}

}  // namespace

void init_entity_states() {
  entity_states = EntityState{};
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    const uint32_t word = world.entities[i].behaviour;
    entity_states.kind[i] = entity_kind(word, world.entities[i].texture);
    const EntityBehaviour b = decode_behaviour(word);
    if (b.health != 0) entity_states.health[i] = static_cast<int32_t>(b.health);
    if (b.speed != 0) entity_states.speed[i] = static_cast<int32_t>(b.speed);
    if (b.sight_cells != 0) entity_states.sight_range[i] = static_cast<int32_t>(b.sight_cells) * 64;
  }
}

void update_entities() {
  if (stats.dead != 0) {
    if (input.restart_pressed != 0) restart_after_death();
    return;
  }
  if (is_world_frozen()) return;
  int32_t use_unclaimed = input.use_pressed;
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    const EntityRecord& e = world.entities[i];
    if (e.texture == 0) continue;
    const int32_t dx = wrap_sub(player.x, e.x);
    const int32_t dy = wrap_sub(player.y, e.y);
    const int32_t d2 = wrap_add(wrap_mul(dx, dx), wrap_mul(dy, dy));
    const uint32_t adx = abs_u32(dx);
    const uint32_t ady = abs_u32(dy);
    switch (entity_states.kind[i]) {
      case KIND_ENEMY:
        if (update_enemy(i, dx, dy, d2)) return;  // the player died: later entities wait
        break;
      case KIND_MEDKIT:
      case KIND_AMMO_PACK:
      case KIND_KEY:
        update_pickup(i, adx, ady);
        break;
      case KIND_SWITCH:
        update_switch(i, adx, ady, use_unclaimed);
        break;
      default:
        break;
    }
  }
}
