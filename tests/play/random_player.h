// A seeded random player for long headless runs: each frame it looks at the world as the
// engine holds it and picks the keys of the next frame, as one line of a demo. It is
// biased so that play reaches what matters: it walks paths to portals, enemies, barrels,
// items, switches and doors (opening doors on the way), fights with each weapon, now and
// then lets an enemy win, starts, watches and skips scenes, pauses and uses the menu's
// digits, restarts after death, toggles the light modes, the flashlight, the minimap and
// the HUD, takes screenshots and leaves the window; and it mixes in stretches of noise.
// The same seed gives the same keys for the same frames, so a run is its demo.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/entities.h"
#include "play/grid_path.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "world/doors_portals.h"

namespace play {

// The keys the player presses, as bits; names as the demo format writes them.
enum Key : uint32_t {
  K_W,
  K_S,
  K_A,
  K_D,
  K_UP,
  K_DOWN,
  K_LEFT,
  K_RIGHT,
  K_SHIFT,
  K_E,
  K_SPACE,
  K_CTRL,
  K_MOUSE1,
  K_C,
  K_TAB,
  K_ESC,
  K_R,
  K_L,
  K_F,
  K_M,
  K_H,
  K_F1,
  K_F12,
  K_1,
  K_2,
  K_3,
  K_4,
  K_5,
  K_NOFOCUS,
  KEY_COUNT
};
inline const char* key_name(uint32_t k) {
  // clang-format off
  static const char* const names[KEY_COUNT] = {
      "W", "S", "A", "D", "UP", "DOWN", "LEFT", "RIGHT", "SHIFT", "E", "SPACE", "CTRL", "MOUSE1",
      "C", "TAB", "ESC", "R", "L", "F", "M", "H", "F1", "F12", "1", "2", "3", "4", "5", "NOFOCUS"};
  return names[k];
}
constexpr uint64_t bit(Key k) { return uint64_t{1} << k; }

inline std::string demo_line(uint64_t keys) {
  std::string line;
  for (uint32_t k = 0; k < KEY_COUNT; ++k) {
    if ((keys & (uint64_t{1} << k)) == 0) continue;
    if (!line.empty()) line += ' ';
    line += key_name(k);
  }
  // clang-format on
  return line.empty() ? "-" : line;
}

// What the player is about, until it is done, fails or runs out of time.
enum Task : int32_t {
  TASK_NONE,
  TASK_WALK_TO,    // walk a path to a cell (into it, for a portal or an item)
  TASK_USE_ON,     // walk next to a cell, face it and press use (door, portal, switch)
  TASK_FIGHT,      // shoot or stab an enemy or a barrel
  TASK_LET_WIN,    // stand by an enemy and do nothing
  TASK_NOISE,      // random keys
  TASK_DOOR_TRAP,  // stand in an open door at its edge and close it on oneself
};

class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // The keys of the next frame.
  uint64_t next_keys() {
    uint64_t keys = 0;
    // A new situation starts its own waits and plans.
    const int32_t context = input.paused != 0                                      ? 1
                            : stats.dead != 0                                      ? 2
                            : scene.scene_playing != 0 || scene.scene_pending != 0 ? 3
                                                                                   : 0;
    if (context != context_) {
      context_ = context;
      wait_frames_ = 0;
      planned_action_ = -1;
    }
    observe();
    if (noise_frames_ > 0) {
      // Leaving the window or mashing keys: whatever the state, for a few frames.
      --noise_frames_;
      keys = noise_keys_;
    } else if (input.paused != 0) {
      keys = in_pause_menu();
    } else if (stats.dead != 0) {
      keys = while_dead();
    } else if (scene.scene_playing != 0 || scene.scene_pending != 0) {
      keys = during_scene();
    } else if (world.transition_state != TRANSITION_IDLE) {
      keys = chance(10) ? random_held_keys() : 0;
    } else {
      keys = play();
    }
    keys |= sprinkled_presses();
    last_keys_ = keys;
    return keys;
  }

  uint64_t random_below(uint64_t n) { return next_random() % n; }

 private:
  uint64_t state_;
  uint64_t last_keys_ = 0;
  int32_t task_ = TASK_NONE;
  int32_t task_frames_ = 0;     // frames left for the task
  int32_t target_cell_ = -1;    // cell of a walk or use
  int32_t target_entity_ = -1;  // enemy or barrel of a fight
  bool enter_target_ = false;   // walk into the target cell, not next to it
  int32_t weapon_key_ = K_2;
  int32_t fight_range_ = 200;
  int32_t wait_frames_ = 0;  // pause menu, death and scene waits
  int32_t planned_action_ = -1;
  int32_t context_ = 0;     // 0 playing, 1 paused, 2 dead, 3 scene
  int32_t menu_wish_ = -1;  // the entry to choose in the pause menu opened next
  int32_t noise_frames_ = 0;
  uint64_t noise_keys_ = 0;
  int32_t stuck_frames_ = 0;
  int32_t last_cell_ = -1;
  bool run_ = false;
  int32_t strafe_ = 0;

  uint64_t next_random() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  bool chance(uint32_t per_thousand) { return random_below(1000) < per_thousand; }

  // A key that acts once per press goes down only if it was up in the last frame.
  uint64_t press(Key k) const { return (last_keys_ & bit(k)) ? 0 : bit(k); }

  // The three fire keys share one latch: all must be up for a new shot.
  uint64_t fire_press() {
    if (last_keys_ & (bit(K_CTRL) | bit(K_MOUSE1) | bit(K_SPACE))) return 0;
    static const Key fire[] = {K_CTRL, K_CTRL, K_MOUSE1, K_SPACE};
    return bit(fire[random_below(4)]);
  }

  static int32_t cell_of_point(int32_t x, int32_t y) { return play::cell_of_point(x, y); }
  static int32_t player_cell() { return play::player_cell(); }
  static uint8_t code_at(int32_t cell) { return world.tiles[cell]; }
  static bool walkable(int32_t cell, int32_t goal) {
    const uint8_t code = code_at(cell);
    if (code == TILE_PORTAL) return cell == goal;  // stepping in changes the level
    return code == TILE_EMPTY || code == TILE_DOOR_OPEN || code == TILE_DOOR_CLOSED;
  }

  // The cell after the player's on a shortest four-way path to goal (or, with `beside`,
  // to a cell next to goal), -1 when there is none.
  static int32_t next_cell_towards(int32_t goal, bool beside) {
    return play::next_cell_towards(player_cell(), goal, beside, walkable);
  }

  static int32_t turn_towards(int32_t x, int32_t y) { return play::turn_towards(x, y); }

  static uint64_t turn_keys(int32_t diff, int32_t slack) {
    if (diff > slack) return bit(K_RIGHT);
    if (diff < -slack) return bit(K_LEFT);
    return 0;
  }

  // Keys that walk towards the centre of cell: turn, then go forward, now and then running
  // or strafing a little.
  uint64_t walk_towards_cell(int32_t cell) {
    const int32_t x = (cell % MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
    const int32_t y = (cell / MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
    const int32_t diff = turn_towards(x, y);
    uint64_t keys = turn_keys(diff, 4);
    if (std::abs(diff) < 48) keys |= chance(50) ? bit(K_UP) : bit(K_W);
    if (run_) keys |= bit(K_SHIFT);
    if (strafe_ != 0 && chance(200)) keys |= strafe_ < 0 ? bit(K_A) : bit(K_D);
    return keys;
  }

  // --- Choosing what to do --------------------------------------------------------------

  // Frames since each kind of event the play should keep reaching; a long drought makes
  // the player go for it.
  int64_t since_death_ = 0, since_kill_ = 0, since_portal_ = 0, since_scene_ = 0;
  int64_t since_pickup_ = 0;
  int32_t dying_seen_ = 0;
  bool was_dead_ = false, was_moving_on_ = false, was_in_scene_ = false;

  void observe() {
    int32_t dying = 0;
    for (int32_t i = 0; i < world.entity_count; ++i) {
      dying += entity_states.kind[i] == KIND_ENEMY && entity_states.state[i] == ENTITY_DYING;
    }
    ++since_death_, ++since_kill_, ++since_portal_, ++since_scene_, ++since_pickup_;
    if (dying > dying_seen_) since_kill_ = 0;
    dying_seen_ = dying;
    if (stats.dead != 0 && !was_dead_) since_death_ = 0;
    was_dead_ = stats.dead != 0;
    const bool moving_on = world.transition_state != TRANSITION_IDLE;
    if (moving_on && !was_moving_on_) since_portal_ = 0;
    was_moving_on_ = moving_on;
    if (scene.scene_playing != 0 && !was_in_scene_) since_scene_ = 0;
    was_in_scene_ = scene.scene_playing != 0;
  }

  // A task for an event not seen for long, or false.
  bool choose_overdue_task() {
    if (stats.health < 90 && chance(400)) {
      // Hurt: go for a medkit.
      const int32_t i =
          nearest_entity([](int32_t e) { return entity_states.kind[e] == KIND_MEDKIT; });
      if (i >= 0) {
        start_walk(entity_cell(i), true, 1500);
        return true;
      }
    }
    if (since_pickup_ > 3000 && chance(500)) {
      const int32_t i = nearest_entity(is_item);
      if (i >= 0) {
        since_pickup_ = 0;
        start_walk(entity_cell(i), true, 1500);
        return true;
      }
    }
    if (since_death_ > 3000 && chance(500)) {
      target_entity_ = nearest_entity(is_live_enemy);
      task_ = target_entity_ < 0 ? TASK_NONE : TASK_LET_WIN;
      task_frames_ = 2500;
      return task_ != TASK_NONE;
    }
    if (since_kill_ > 2500 && chance(500)) {
      target_entity_ = nearest_entity(is_live_enemy);
      task_ = target_entity_ < 0 ? TASK_NONE : TASK_FIGHT;
      task_frames_ = 1500;
      weapon_key_ = stats.ammo < 2 ? K_1 : K_2;
      fight_range_ = weapon_key_ == K_1 ? 40 : 250;
      return task_ != TASK_NONE;
    }
    if (since_portal_ > 3000 && chance(500) && world.portal_count > 0) {
      start_walk(world.portals[0].cell_y * MAP_SIZE + world.portals[0].cell_x, true, 2500);
      return task_ != TASK_NONE;
    }
    if (since_scene_ > 3000 && chance(300) && scene.scene_event_count > 0) {
      since_scene_ = 0;
      task_ = TASK_NOISE;
      task_frames_ = 1;
      noise_keys_ = press(K_C);
      return true;
    }
    return false;
  }

  int32_t random_entity(bool (*wanted)(int32_t)) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < world.entity_count; ++i) {
      if (world.entities[i].texture != 0 && wanted(i)) found.push_back(i);
    }
    return found.empty() ? -1 : found[random_below(found.size())];
  }
  static int32_t nearest_entity(bool (*wanted)(int32_t)) {
    int32_t best = -1;
    int64_t best_d2 = 0;
    for (int32_t i = 0; i < world.entity_count; ++i) {
      if (world.entities[i].texture == 0 || !wanted(i)) continue;
      const int64_t dx = world.entities[i].x - player.x, dy = world.entities[i].y - player.y;
      if (best < 0 || dx * dx + dy * dy < best_d2) best = i, best_d2 = dx * dx + dy * dy;
    }
    return best;
  }
  static bool is_live_enemy(int32_t i) {
    return entity_states.kind[i] == KIND_ENEMY && entity_states.state[i] != ENTITY_DYING;
  }
  static bool is_barrel(int32_t i) {
    return entity_states.kind[i] == KIND_BARREL && entity_states.state[i] != ENTITY_DYING;
  }
  static bool is_item(int32_t i) {
    const int32_t k = entity_states.kind[i];
    return k == KIND_MEDKIT || k == KIND_AMMO_PACK || k == KIND_KEY;
  }
  static bool is_switch(int32_t i) { return entity_states.kind[i] == KIND_SWITCH; }
  static int32_t entity_cell(int32_t i) {
    return cell_of_point(world.entities[i].x, world.entities[i].y);
  }

  int32_t random_cell_with(bool (*wanted)(uint8_t)) {
    std::vector<int32_t> found;
    for (int32_t c = 0; c < MAP_CELLS; ++c) {
      if (wanted(world.tiles[c])) found.push_back(c);
    }
    return found.empty() ? -1 : found[random_below(found.size())];
  }

  void start_walk(int32_t cell, bool enter, int32_t frames) {
    task_ = cell < 0 ? TASK_NONE : TASK_WALK_TO;
    target_cell_ = cell;
    enter_target_ = enter;
    task_frames_ = frames;
  }

  void choose_task() {
    run_ = chance(700);
    strafe_ = static_cast<int32_t>(random_below(3)) - 1;
    stuck_frames_ = 0;
    if (choose_overdue_task()) return;
    const uint64_t roll = random_below(100);
    if (roll < 30) {
      // Mostly the nearest enemy, so that fights do not start with a walk across the map.
      target_entity_ = chance(700) ? nearest_entity(is_live_enemy) : random_entity(is_live_enemy);
      task_ = target_entity_ < 0 ? TASK_NONE : TASK_FIGHT;
      task_frames_ = 1500;
      const uint64_t w = random_below(10);
      weapon_key_ = w < 2 ? K_1 : w < 7 ? K_2 : K_3;
      if (stats.ammo < 2) weapon_key_ = K_1;
      fight_range_ = weapon_key_ == K_1 ? 40 : 150 + static_cast<int32_t>(random_below(300));
    } else if (roll < 46) {
      // A portal: walk in, or stand in front of it and use it.
      if (world.portal_count == 0) {
        task_ = TASK_NONE;
        return;
      }
      const PortalRecord& p =
          world.portals[random_below(static_cast<uint64_t>(world.portal_count))];
      start_walk(p.cell_y * MAP_SIZE + p.cell_x, chance(500), 2500);
      if (!enter_target_) task_ = TASK_USE_ON;
    } else if (roll < 56) {
      const int32_t i = random_entity(is_item);
      start_walk(i < 0 ? -1 : entity_cell(i), true, 1500);
    } else if (roll < 61) {
      const int32_t i = random_entity(is_switch);
      start_walk(i < 0 ? -1 : entity_cell(i), true, 1500);
      if (task_ != TASK_NONE) task_ = TASK_USE_ON;
    } else if (roll < 69) {
      start_walk(
          random_cell_with([](uint8_t c) { return c == TILE_DOOR_CLOSED || c == TILE_DOOR_OPEN; }),
          false, 1500);
      if (task_ != TASK_NONE) task_ = TASK_USE_ON;
      // An open door: half the time close it on oneself instead.
      if (task_ != TASK_NONE && code_at(target_cell_) == TILE_DOOR_OPEN && chance(500)) {
        task_ = TASK_DOOR_TRAP;
        enter_target_ = true;
      }
    } else if (roll < 76) {
      target_entity_ = random_entity(is_barrel);
      task_ = target_entity_ < 0 ? TASK_NONE : TASK_FIGHT;
      task_frames_ = 1200;
      weapon_key_ = chance(500) ? K_2 : K_3;
      fight_range_ = 60 + static_cast<int32_t>(random_below(200));  // close ones hurt
    } else if (roll < 81) {
      target_entity_ = nearest_entity(is_live_enemy);
      task_ = target_entity_ < 0 ? TASK_NONE : TASK_LET_WIN;
      task_frames_ = 2500;
    } else if (roll < 86) {
      start_walk(random_cell_with([](uint8_t c) { return c == TILE_DOOR_OPEN; }), true, 1500);
      if (task_ != TASK_NONE) task_ = TASK_DOOR_TRAP;
    } else if (roll < 92) {
      start_walk(random_cell_with([](uint8_t c) { return c == TILE_EMPTY; }), true, 1500);
    } else {
      task_ = TASK_NOISE;
      task_frames_ = 10 + static_cast<int32_t>(random_below(150));
      noise_keys_ = random_held_keys();
    }
  }

  uint64_t random_held_keys() {
    static const Key held[] = {K_W, K_S, K_A, K_D, K_UP, K_DOWN, K_LEFT, K_RIGHT, K_SHIFT};
    uint64_t keys = 0;
    for (Key k : held) {
      if (chance(250)) keys |= bit(k);
    }
    return keys;
  }

  // --- Playing ----------------------------------------------------------------------------

  uint64_t play() {
    if (task_ == TASK_NONE || task_frames_ <= 0) choose_task();
    --task_frames_;
    // Not getting anywhere: give up the task after a while.
    const int32_t cell = player_cell();
    stuck_frames_ = cell == last_cell_ ? stuck_frames_ + 1 : 0;
    last_cell_ = cell;
    if (stuck_frames_ > 240 && task_ != TASK_LET_WIN && task_ != TASK_FIGHT) {
      task_ = TASK_NOISE;
      task_frames_ = 20 + static_cast<int32_t>(random_below(40));
      noise_keys_ = random_held_keys() | bit(chance(500) ? K_LEFT : K_RIGHT);
      stuck_frames_ = 0;
    }
    switch (task_) {
      case TASK_WALK_TO:
        return walk_task(false);
      case TASK_USE_ON:
        return walk_task(true);
      case TASK_FIGHT:
        return fight_task(true);
      case TASK_LET_WIN:
        return fight_task(false);
      case TASK_NOISE:
        return noise_keys_;
      case TASK_DOOR_TRAP:
        return door_trap_task();
      default:
        return 0;
    }
  }

  // A closed door on the way: mostly opened, now and then walked into first for a while.
  int32_t bump_frames_ = 0;
  uint64_t door_on_the_way(int32_t next) {
    if (bump_frames_ == 0 && chance(20)) bump_frames_ = 30 + static_cast<int32_t>(random_below(60));
    if (bump_frames_ > 0) {
      --bump_frames_;
      return walk_towards_cell(next) | bit(K_W);
    }
    return open_door_ahead(next);
  }

  // The door on the way, if the next cell is a closed one: face it and use it.
  uint64_t open_door_ahead(int32_t next) {
    int32_t column, row;
    cell_in_front(&column, &row);
    const int32_t x = (next % MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
    const int32_t y = (next / MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
    uint64_t keys = turn_keys(turn_towards(x, y), 4);
    if (row * MAP_SIZE + column == next) keys |= press(chance(800) ? K_E : K_SPACE);
    return keys;
  }

  uint64_t walk_task(bool use_at_end) {
    const int32_t here = player_cell();
    const bool beside = !enter_target_;
    const int32_t next = next_cell_towards(target_cell_, beside);
    if (next < 0) {
      task_ = TASK_NONE;
      return 0;
    }
    if (next == here) {
      // Arrived: walk on to the centre of a cell to be entered (items lie there), then use
      // what is in front (or underfoot, for a switch) and be done.
      const int32_t cx = (here % MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
      const int32_t cy = (here / MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
      if (enter_target_ && (std::abs(player.x - cx) > 8 || std::abs(player.y - cy) > 8)) {
        return walk_towards_point(cx, cy);
      }
      if (!use_at_end) {
        task_ = TASK_NONE;
        return 0;
      }
      int32_t column, row;
      cell_in_front(&column, &row);
      const int32_t x = (target_cell_ % MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
      const int32_t y = (target_cell_ / MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2;
      const int32_t diff = turn_towards(x, y);
      if (enter_target_ || row * MAP_SIZE + column == target_cell_) {
        task_ = TASK_NONE;
        return press(chance(800) ? K_E : K_SPACE);
      }
      return turn_keys(diff, 2) | (std::abs(diff) <= 2 ? bit(K_W) : 0);
    }
    if (code_at(next) == TILE_DOOR_CLOSED) return door_on_the_way(next);
    return walk_towards_cell(next);
  }

  // In the open door: face along the way through it, back up to the cell's edge until
  // the point in front lies in the door's own cell, and use: the door closes on the player.
  uint64_t door_trap_task() {
    const int32_t here = player_cell();
    if (here != target_cell_) return walk_task(false) | (task_ == TASK_NONE ? restart_trap() : 0);
    if (code_at(here) != TILE_DOOR_OPEN) {
      task_ = TASK_NONE;
      return 0;
    }
    const int32_t cx = here % MAP_SIZE;
    const bool along_x = cx > 0 && cx < MAP_SIZE - 1 && code_at(here - 1) != TILE_PORTAL &&
                         walkable(here - 1, -1) && walkable(here + 1, -1);
    const int32_t facing = along_x ? 0 : 128;
    const int32_t diff = ((facing - player.angle + 256) & 511) - 256;
    if (std::abs(diff) > 3) return turn_keys(diff, 3);
    int32_t column, row;
    cell_in_front(&column, &row);
    if (row * MAP_SIZE + column == here) {
      task_ = TASK_NONE;
      return press(K_E);
    }
    return bit(K_S);
  }
  uint64_t restart_trap() {
    // The walk ended in the door: go on with the trap.
    if (player_cell() == target_cell_) task_ = TASK_DOOR_TRAP;
    return 0;
  }

  uint64_t fight_task(bool shoot) {
    const int32_t i = target_entity_;
    if (i < 0 || i >= world.entity_count || world.entities[i].texture == 0 ||
        entity_states.state[i] == ENTITY_DYING) {
      task_ = TASK_NONE;
      return 0;
    }
    const EntityRecord& e = world.entities[i];
    const int32_t dx = e.x - player.x, dy = e.y - player.y;
    const int32_t d = static_cast<int32_t>(
        std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    uint64_t keys = 0;
    if (shoot && options.weapons_shown == 0) {
      // Weapons were switched off in the pause menu: switch them on there.
      menu_wish_ = K_2;
      return press(K_ESC);
    }
    if (shoot && options.current_weapon != weapon_key_ - static_cast<int32_t>(K_1))
      keys |= bit(static_cast<Key>(weapon_key_));
    if (!shoot) {
      // Walk up to it and wait for it to strike.
      if (d > 40) return keys | walk_towards_target_entity(e);
      return keys | turn_keys(turn_towards(e.x, e.y), 8);
    }
    if (d > fight_range_ || !clear_line_to(e.x, e.y)) return keys | walk_towards_target_entity(e);
    const int32_t diff = turn_towards(e.x, e.y);
    keys |= turn_keys(diff, 2);
    if (std::abs(diff) <= 3) keys |= fire_press();
    return keys;
  }

  static bool clear_line_to(int32_t x, int32_t y) { return play::clear_line_to(x, y); }

  uint64_t walk_towards_target_entity(const EntityRecord& e) {
    const int32_t goal = cell_of_point(e.x, e.y);
    const int32_t next = next_cell_towards(goal, false);
    if (next < 0) {
      task_ = TASK_NONE;
      return 0;
    }
    if (next == player_cell()) return walk_towards_point(e.x, e.y);
    if (code_at(next) == TILE_DOOR_CLOSED) return door_on_the_way(next);
    return walk_towards_cell(next);
  }

  uint64_t walk_towards_point(int32_t x, int32_t y) {
    const int32_t diff = turn_towards(x, y);
    return turn_keys(diff, 4) | (std::abs(diff) < 48 ? bit(K_W) : 0);
  }

  // --- Pause menu, death and scenes ---------------------------------------------------------

  uint64_t in_pause_menu() {
    if (wait_frames_ <= 0 && planned_action_ < 0) {
      wait_frames_ = 5 + static_cast<int32_t>(random_below(60));
      const uint64_t roll = random_below(100);
      planned_action_ = roll < 30   ? K_ESC
                        : roll < 48 ? K_1
                        : roll < 63 ? K_2
                        : roll < 78 ? K_3
                        : roll < 94 ? K_4
                                    : K_5;
      // The menu was opened for a purpose: restarting after death, weapons back on.
      if (stats.dead != 0 && chance(700)) planned_action_ = K_4;
      if (menu_wish_ >= 0) planned_action_ = menu_wish_;
      menu_wish_ = -1;
    }
    if (wait_frames_ > 0) {
      --wait_frames_;
      return chance(30) ? random_held_keys() : 0;  // ignored while paused
    }
    const uint64_t keys = press(static_cast<Key>(planned_action_));
    if (keys != 0) planned_action_ = -1;
    return keys;
  }

  uint64_t while_dead() {
    if (wait_frames_ <= 0 && planned_action_ < 0) {
      wait_frames_ = 20 + static_cast<int32_t>(random_below(180));
      planned_action_ = chance(700) ? K_R : K_ESC;  // R, or the menu's entry 4
    }
    if (wait_frames_ > 0) {
      --wait_frames_;
      return chance(50) ? random_held_keys() | fire_press() : 0;
    }
    const uint64_t keys = press(static_cast<Key>(planned_action_));
    if (keys != 0) {
      planned_action_ = -1;
      task_ = TASK_NONE;
    }
    return keys;
  }

  uint64_t during_scene() {
    if (wait_frames_ <= 0 && planned_action_ < 0) {
      // Skip it after a while, or watch it to the end.
      planned_action_ = chance(450) ? K_TAB : K_W;
      wait_frames_ = 10 + static_cast<int32_t>(random_below(400));
    }
    if (wait_frames_ > 0) {
      --wait_frames_;
      return chance(20) ? random_held_keys() | press(K_C) : 0;
    }
    if (planned_action_ == K_TAB) {
      const uint64_t keys = press(K_TAB);
      if (keys != 0) planned_action_ = -1;
      return keys;
    }
    return 0;  // watching: the scene ends by itself
  }

  // One-frame presses that may come at any time.
  uint64_t sprinkled_presses() {
    uint64_t keys = 0;
    struct Sprinkle {
      Key key;
      uint32_t per_hundred_thousand;
    };
    static const Sprinkle sprinkles[] = {{K_L, 120},  {K_F, 100},  {K_M, 80}, {K_H, 50},
                                         {K_F1, 30},  {K_F12, 15}, {K_C, 60}, {K_ESC, 90},
                                         {K_TAB, 20}, {K_R, 20}};
    for (const Sprinkle& s : sprinkles) {
      if (random_below(100000) < s.per_hundred_thousand) keys |= press(s.key);
    }
    if (noise_frames_ == 0 && random_below(100000) < 60) {
      noise_frames_ = 1 + static_cast<int32_t>(random_below(40));
      noise_keys_ = random_held_keys() | (chance(500) ? bit(K_NOFOCUS) : 0);
    }
    return keys;
  }
};

}  // namespace play
