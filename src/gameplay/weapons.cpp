// The weapon step: timers, trigger, hit-scan and damage.
#include "gameplay/weapons.h"

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_sources.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "math/fixed_point.h"
#include "math/grid_step.h"
#include "sound/game_sound.h"
#include "state/input_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "world/world_frozen.h"

namespace {

struct WeaponSpec {
  int32_t ammo_per_shot;
  int32_t cooldown;      // frames until the next shot
  int32_t flash_frames;  // muzzle_flash_timer, the weapon view's attack pose
  int32_t reach;         // map units ahead; 999999 is limited only by walls
  int32_t damage;
  int32_t hit_width;    // half-width of the hit at sprite scale 1.0, map units
  int32_t flash_light;  // 1: the shot lights the muzzle-flash light
  int32_t sound;        // the SoundEvent of a shot
};

constexpr WeaponSpec KNIFE = {0, 8, 3, 64, 30, 24, 0, SOUND_KNIFE};
constexpr WeaponSpec PISTOL = {1, 12, 5, 999999, 35, 16, 1, SOUND_PISTOL};
constexpr WeaponSpec SHOTGUN = {2, 22, 7, 999999, 70, 32, 1, SOUND_SHOTGUN};

constexpr int32_t EMPTY_PULL_COOLDOWN = 12;
constexpr int32_t NEAREST_DEPTH = 16;  // a target this close or closer is not hit
constexpr int32_t NO_TARGET_DEPTH = 999999;
constexpr int32_t WALL_RAY_CROSSINGS = 66;

constexpr int32_t KILL_SCORE = 100;
constexpr int32_t KILL_AMMO = 10;

constexpr int32_t BARREL_SCORE = 200;
constexpr int32_t BARREL_FLASH = 8;
constexpr int32_t BLAST_ENEMY_REACH = 128;  // per axis, inclusive
constexpr int32_t BLAST_ENEMY_DAMAGE = 60;
constexpr int32_t BLAST_KILL_SCORE = 150;
constexpr int32_t BLAST_PLAYER_REACH = 96;
constexpr int32_t BLAST_PLAYER_DAMAGE = 25;
constexpr auto BARREL_TEXT = cp1251("ВЗРЫВ БОЧКИ!");

int32_t lose(int32_t health, int32_t damage) { return health > damage ? health - damage : 0; }

bool cell_blocks(int32_t column, int32_t row) { return is_solid_tile(tile_at(column, row)) != 0; }

bool is_target(int32_t i) {
  const int32_t kind = entity_states.kind[i];
  return (kind == KIND_ENEMY || kind == KIND_BARREL) && entity_states.state[i] != ENTITY_DYING &&
         world.entities[i].texture != 0;
}

// The nearest target on the line of fire in front of the wall, or -1. Targets are placed
// with the sprite pass's camera rotation, so a shot hits what the player sees.
int32_t find_target(const WeaponSpec& weapon, int32_t wall) {
  const int32_t a = (512 - player.angle) & ANGLE_MASK;
  const Fixed16 c = cos_table[a];
  const Fixed16 s = sin_table[a];
  int32_t best = NO_TARGET_DEPTH;
  int32_t target = -1;
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    if (!is_target(i)) continue;
    const EntityRecord& e = world.entities[i];
    const int32_t rx = wrap_sub(e.x, player.x);
    const int32_t ry = wrap_sub(e.y, player.y);
    const int32_t depth = wrap_sub(fixed_mul(rx, c), fixed_mul(ry, s));
    // depth is at most the reach here, so depth * 256 stays within 32 bits.
    if (depth <= NEAREST_DEPTH || depth > weapon.reach || depth * 256 >= wall) continue;
    const int32_t side = wrap_add(fixed_mul(rx, s), fixed_mul(ry, c));
    const int32_t scale = e.scale != 0 ? e.scale : FIXED_ONE;
    const int64_t half = (static_cast<int64_t>(scale) * weapon.hit_width) >> 16;
    if (static_cast<int64_t>(abs_u32(side)) > half) continue;
    if (depth < best) {  // on equal depth the earlier record keeps the hit
      best = depth;
      target = i;
    }
  }
  return target;
}

void hit_enemy(int32_t i, int32_t damage) {
  const EntityRecord& e = world.entities[i];
  entity_states.health[i] = lose(entity_states.health[i], damage);
  if (entity_states.health[i] != 0) {
    play_sound_event_at(SOUND_ENEMY_PAIN, e.x, e.y);
    return;
  }
  play_sound_event_at(SOUND_ENEMY_DEATH, e.x, e.y);
  entity_states.state[i] = ENTITY_DYING;
  entity_states.timer[i] = 0;
  stats.score = wrap_add(stats.score, KILL_SCORE);
  stats.ammo = stats.ammo + KILL_AMMO < stats.max_ammo ? stats.ammo + KILL_AMMO : stats.max_ammo;
}

// The blast is a square around the barrel; walls do not shield from it and it sets off no
// other barrel.
void explode_barrel(int32_t b) {
  EntityRecord& barrel = world.entities[b];
  entity_states.state[b] = ENTITY_DYING;
  barrel.texture = 0;
  stats.damage_flash_timer = BARREL_FLASH;
  stats.score = wrap_add(stats.score, BARREL_SCORE);
  show_toast(BARREL_TEXT, 60, 0xFFA020);
  light_explosion(barrel.x, barrel.y);
  play_sound_event_at(SOUND_BARREL, barrel.x, barrel.y);
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    if (i == b || entity_states.kind[i] != KIND_ENEMY) continue;
    if (entity_states.state[i] == ENTITY_DYING || world.entities[i].texture == 0) continue;
    const EntityRecord& e = world.entities[i];
    if (abs_u32(wrap_sub(e.x, barrel.x)) > BLAST_ENEMY_REACH ||
        abs_u32(wrap_sub(e.y, barrel.y)) > BLAST_ENEMY_REACH) {
      continue;
    }
    entity_states.health[i] = lose(entity_states.health[i], BLAST_ENEMY_DAMAGE);
    if (entity_states.health[i] == 0) {
      // The dying count goes on from the attack count: no reset here.
      entity_states.state[i] = ENTITY_DYING;
      stats.score = wrap_add(stats.score, BLAST_KILL_SCORE);
      play_sound_event_at(SOUND_ENEMY_DEATH, e.x, e.y);
    } else {
      play_sound_event_at(SOUND_ENEMY_PAIN, e.x, e.y);
    }
  }
  if (abs_u32(wrap_sub(player.x, barrel.x)) <= BLAST_PLAYER_REACH &&
      abs_u32(wrap_sub(player.y, barrel.y)) <= BLAST_PLAYER_REACH) {
    stats.health = lose(stats.health, BLAST_PLAYER_DAMAGE);
    if (stats.health == 0) {
      stats.dead = 1;
      play_sound_event(SOUND_PLAYER_DEATH);
    } else {
      play_sound_event(SOUND_PLAYER_PAIN);
    }
  }
}

void count_down(int32_t& timer) {
  if (timer != 0) timer -= 1;
}

// current_weapon 0 is the knife, 2 the shotgun, any other the pistol.
const WeaponSpec& weapon_spec(int32_t current_weapon) {
  if (current_weapon == 0) return KNIFE;
  if (current_weapon == 2) return SHOTGUN;
  return PISTOL;
}

}  // namespace

void update_weapons() {
  if (is_world_frozen()) return;
  count_down(stats.weapon_cooldown);
  count_down(stats.muzzle_flash_timer);
  count_down(stats.damage_flash_timer);
  if (stats.dead != 0 || input.paused != 0 || options.weapons_enabled == 0 ||
      options.weapons_shown == 0 || options.current_weapon == -1 || input.fire_pressed == 0 ||
      stats.weapon_cooldown != 0) {
    return;
  }
  const WeaponSpec& weapon = weapon_spec(options.current_weapon);
  note_shot();
  if (weapon.ammo_per_shot > 0 && stats.ammo < weapon.ammo_per_shot) {
    stats.weapon_cooldown = EMPTY_PULL_COOLDOWN;  // an empty pull: no shot, no flash
    play_sound_event(SOUND_EMPTY);
    return;
  }
  play_sound_event(weapon.sound);
  stats.ammo -= weapon.ammo_per_shot;
  stats.weapon_cooldown = weapon.cooldown;
  stats.muzzle_flash_timer = weapon.flash_frames;
  if (weapon.flash_light != 0) light_muzzle_flash(player.x, player.y);
  const int32_t target = find_target(weapon, cast_wall_ray());
  if (target < 0) return;
  if (entity_states.kind[target] == KIND_ENEMY) {
    hit_enemy(target, weapon.damage);
  } else {
    explode_barrel(target);
  }
}

int32_t cast_wall_ray() {
  if (cell_blocks(cell_of(player.x), cell_of(player.y))) return 0;
  const Fixed16 dir_x = cos_table[player.angle & ANGLE_MASK];
  const Fixed16 dir_y = sin_table[player.angle & ANGLE_MASK];
  GridWalk walk = start_grid_walk(player.x, player.y, dir_x, dir_y);
  int32_t dist = 0;
  for (int32_t n = 0; n < WALL_RAY_CROSSINGS; ++n) {
    if (walk.side_x < walk.side_y) {
      dist = walk.cross_x();
    } else if (walk.side_x == walk.side_y && cell_blocks(walk.cell_x + walk.step_x, walk.cell_y)) {
      return walk.side_x;  // through a grid corner whose x neighbour blocks
    } else {
      dist = walk.cross_y();
    }
    if (cell_blocks(walk.cell_x, walk.cell_y)) return dist;
  }
  return dist;
}
