// The pilot that plays the shipped episode along a route and writes the keys it pressed
// as a demo: the playthrough that the content tests replay. It runs the game's own frame
// loop in process, headless, and chooses each frame's keys from the world as the engine
// holds it, so a route survives small changes of the levels; scripts/record_playthrough.sh
// runs it (or records a playthrough by hand in the window).
//
//   playthrough_pilot ROUTE OUT.demo     (in a directory whose assets/ hold the game's files)
//
// A route is text, one step a line ('#' starts a comment); cells are COLUMN ROW:
//   level NAME        the level the steps below expect to be in (a check)
//   walk C R          walk to the centre of a cell, opening closed doors on the way
//   open C R          walk up to a closed door and open it
//   take C R          walk onto the item in a cell until it is taken (a medkit only when
//                     hurt)
//   switch C R        walk up to the switch in a cell and toggle it
//   kill C R          fight the living enemy nearest to the cell until it dies
//   barrel C R        shoot the barrel in a cell from a safe distance
//   enter C R         walk into the portal in a cell and wait until the level has changed
//   skip              skip the scene that plays or is about to (Tab)
//   watch             let the scene that plays or is about to play run to its end
//   wait N            N frames without a key
//   weapon K          choose weapon K (1 knife, 2 pistol, 3 shotgun)
// While walking, the pilot first shoots any enemy that chases it within reach.
// It prints a line for each level it arrives in and what it carries.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/entities.h"
#include "gameplay/weapons.h"
#include "platform/platform.h"
#include "play/demo_writer.h"
#include "play/grid_path.h"
#include "play/level_change.h"
#include "play/random_player.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "world/doors_portals.h"

namespace {

using namespace play;

struct Step {
  std::string verb;
  int32_t a = 0, b = 0;
  int32_t line = 0;
};

constexpr int32_t STEP_FRAMES = 6000;  // a step that takes longer than this has failed
constexpr int32_t SHOOT_RANGE = 320;   // the pilot shoots enemies at most this far away
constexpr int32_t DEFEND_RANGE = 300;  // and turns on chasers this near while walking

bool walkable(int32_t cell, int32_t goal) {
  const uint8_t code = world.tiles[cell];
  if (code == TILE_PORTAL) return cell == goal;
  return code == TILE_EMPTY || code == TILE_DOOR_OPEN || code == TILE_DOOR_CLOSED;
}

int32_t distance_to(int32_t x, int32_t y) {
  const double dx = x - player.x, dy = y - player.y;
  return static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

bool live_enemy(int32_t i) {
  return world.entities[i].texture != 0 && entity_states.kind[i] == KIND_ENEMY &&
         entity_states.state[i] != ENTITY_DYING;
}

class Pilot {
 public:
  std::string failure;

  // The keys of the next frame for the step; sets done when the step is over.
  uint64_t keys_for(const Step& s, bool& done) {
    done = false;
    uint64_t keys = 0;
    const int32_t cell = s.b * MAP_SIZE + s.a;
    if (s.verb == "wait") {
      done = ++frames_in_step_ >= s.a;
    } else if (s.verb == "weapon") {
      keys = press(static_cast<Key>(K_1 + s.a - 1));
      done = keys != 0;
    } else if (s.verb == "skip") {
      if (scene.scene_playing != 0) keys = press(K_TAB);
      done = scene.scene_playing == 0 && scene.scene_pending == 0 &&
             world.transition_state == TRANSITION_IDLE;
    } else if (s.verb == "watch") {
      done = scene.scene_playing == 0 && scene.scene_pending == 0 &&
             world.transition_state == TRANSITION_IDLE;
    } else if (s.verb == "enter" && arrived_) {
      done = world.transition_state == TRANSITION_IDLE;
    } else if (world.transition_state != TRANSITION_IDLE || scene.scene_playing != 0) {
      // A fade or a scene runs: nothing to press.
    } else if (const uint64_t defence = defend(); defence != NO_DEFENCE) {
      keys = defence;
    } else if (s.verb == "walk") {
      keys = walk_to(cell, true, done);
    } else if (s.verb == "open") {
      if (world.tiles[cell] != TILE_DOOR_CLOSED) {
        done = true;
      } else {
        keys = walk_to(cell, false, done);
        if (done) keys = face_and_use(cell, done);
      }
    } else if (s.verb == "take") {
      const int32_t i = entity_in(cell, [](int32_t e) {
        const int32_t k = entity_states.kind[e];
        return k == KIND_MEDKIT || k == KIND_AMMO_PACK || k == KIND_KEY;
      });
      if (i < 0 || (entity_states.kind[i] == KIND_MEDKIT && stats.health >= stats.max_health)) {
        done = true;  // taken, or a medkit that full health leaves where it is
      } else {
        bool there = false;
        keys = walk_to(cell, true, there);
        if (there) keys = walk_to_point(world.entities[i].x, world.entities[i].y);
      }
    } else if (s.verb == "switch") {
      keys = switch_task(cell, done);
    } else if (s.verb == "kill") {
      keys = kill_task(cell, done);
    } else if (s.verb == "barrel") {
      keys = barrel_task(cell, done);
    } else if (s.verb == "enter") {
      bool there = false;
      keys = walk_to(cell, true, there);
    } else {
      failure = "unknown step " + s.verb;
    }
    last_keys_ = keys;
    return keys;
  }

  void start_step() {
    frames_in_step_ = 0;
    target_ = -1;
    walk_on_ = 0;
    arrived_ = false;
  }

  // Called after each frame, with whether it changed the level.
  void after_frame(bool level_changed) {
    ++frames_in_step_;
    if (level_changed) arrived_ = true;
  }
  int32_t frames_in_step() const { return frames_in_step_; }

 private:
  static constexpr uint64_t NO_DEFENCE = ~uint64_t{0};
  uint64_t last_keys_ = 0;
  int32_t frames_in_step_ = 0;
  int32_t target_ = -1;
  int32_t walk_on_ = 0;
  bool arrived_ = false;

  uint64_t press(Key k) const { return (last_keys_ & bit(k)) ? 0 : bit(k); }

  template <typename Wanted>
  static int32_t entity_in(int32_t cell, Wanted wanted) {
    for (int32_t i = 0; i < world.entity_count; ++i) {
      if (world.entities[i].texture != 0 && wanted(i) &&
          cell_of_point(world.entities[i].x, world.entities[i].y) == cell) {
        return i;
      }
    }
    return -1;
  }

  static uint64_t turn_keys(int32_t diff, int32_t slack) {
    if (diff > slack) return bit(K_RIGHT);
    if (diff < -slack) return bit(K_LEFT);
    return 0;
  }

  // Turn towards a point and walk (running while far) once roughly facing it.
  static uint64_t walk_to_point(int32_t x, int32_t y) {
    const int32_t diff = turn_towards(x, y);
    uint64_t keys = turn_keys(diff, 2);
    if (std::abs(diff) < 24) keys |= bit(K_W);
    if (std::abs(diff) < 12 && distance_to(x, y) > 48) keys |= bit(K_SHIFT);
    return keys;
  }

  // Keys along the path to a cell (into it, or next to it); done on arrival.
  uint64_t walk_to(int32_t goal, bool into, bool& done) {
    const int32_t here = player_cell();
    const int32_t next = next_cell_towards(here, goal, !into, walkable);
    if (next < 0) {
      failure = "no way to the cell";
      return 0;
    }
    if (next == here) {
      const int32_t x = cell_centre_x(here), y = cell_centre_y(here);
      if (std::abs(player.x - x) <= 6 && std::abs(player.y - y) <= 6) {
        done = true;
        return 0;
      }
      const int32_t diff = turn_towards(x, y);
      return turn_keys(diff, 2) | (std::abs(diff) < 24 ? bit(K_W) : 0);
    }
    if (world.tiles[next] == TILE_DOOR_CLOSED) {
      bool faced = false;
      return face_and_use(next, faced);
    }
    return walk_to_point(cell_centre_x(next), cell_centre_y(next));
  }

  // Face a cell next to the player and press use once the point in front lies in it.
  uint64_t face_and_use(int32_t cell, bool& done) {
    int32_t column, row;
    cell_in_front(&column, &row);
    const int32_t diff = turn_towards(cell_centre_x(cell), cell_centre_y(cell));
    if (row * MAP_SIZE + column == cell && std::abs(diff) <= 8) {
      const uint64_t keys = press(K_E);
      done = keys != 0;
      return keys;
    }
    if (std::abs(diff) > 2) return turn_keys(diff, 2);
    return bit(K_W);  // facing it but too far: step closer
  }

  uint64_t switch_task(int32_t cell, bool& done) {
    const int32_t i =
        entity_in(cell, [](int32_t e) { return entity_states.kind[e] == KIND_SWITCH; });
    if (i < 0) {
      failure = "no switch in the cell";
      return 0;
    }
    if (target_ < 0) target_ = entity_states.state[i];  // the state before the press
    if (entity_states.state[i] != target_) {
      done = true;
      return 0;
    }
    const EntityRecord& e = world.entities[i];
    if (std::abs(e.x - player.x) < 40 && std::abs(e.y - player.y) < 40) return press(K_E);
    if (distance_to(e.x, e.y) < 96) return walk_to_point(e.x, e.y);
    bool there = false;
    return walk_to(cell, false, there);
  }

  // Shoot at an entity when it is in reach and in line, else walk towards it. Facing it,
  // the game's own wall ray tells whether a wall corner stands in the way.
  uint64_t shoot_at(int32_t i, int32_t reach) {
    const EntityRecord& e = world.entities[i];
    uint64_t keys = 0;
    if (options.current_weapon != 1) keys |= bit(K_2);
    const int32_t d = distance_to(e.x, e.y);
    const int32_t diff = turn_towards(e.x, e.y);
    // A wall in the way: walk on for a while before looking again.
    if (std::abs(diff) <= 2 && cast_wall_ray() <= (d + 8) * 256) walk_on_ = 20;
    if (walk_on_ > 0) --walk_on_;
    if (d > reach || !clear_line_to(e.x, e.y) || walk_on_ > 0) {
      const int32_t goal = cell_of_point(e.x, e.y);
      const int32_t here = player_cell();
      const int32_t next = next_cell_towards(here, goal, true, walkable);
      if (next < 0) {
        failure = "no way to the target";
        return 0;
      }
      if (next == here) return keys | walk_to_point(e.x, e.y);
      if (world.tiles[next] == TILE_DOOR_CLOSED) {
        bool faced = false;
        return keys | face_and_use(next, faced);
      }
      return keys | walk_to_point(cell_centre_x(next), cell_centre_y(next));
    }
    keys |= turn_keys(diff, 2);
    // Too close to be hit (a shot needs some depth): back off while turning to it.
    if (d < 48) keys |= bit(K_S) | bit(K_SHIFT);
    // One press per shot: the fire key goes up in between.
    if (std::abs(diff) <= 2 && stats.weapon_cooldown == 0 && !(last_keys_ & bit(K_CTRL))) {
      keys |= bit(K_CTRL);
    }
    return keys;
  }

  uint64_t kill_task(int32_t cell, bool& done) {
    if (target_ < 0) {
      // The living enemy nearest to the cell's centre, within six cells of it; none left
      // there means the pilot shot it on the way already.
      int64_t best = 384 * 384 + 1;
      for (int32_t i = 0; i < world.entity_count; ++i) {
        if (!live_enemy(i)) continue;
        const int64_t dx = world.entities[i].x - cell_centre_x(cell);
        const int64_t dy = world.entities[i].y - cell_centre_y(cell);
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, target_ = i;
      }
      if (target_ < 0) {
        done = true;
        return 0;
      }
    }
    if (!live_enemy(target_)) {
      done = true;
      return 0;
    }
    return shoot_at(target_, SHOOT_RANGE);
  }

  uint64_t barrel_task(int32_t cell, bool& done) {
    const int32_t i =
        entity_in(cell, [](int32_t e) { return entity_states.kind[e] == KIND_BARREL; });
    if (i < 0) {
      done = true;  // exploded (perhaps by a shot at something else)
      return 0;
    }
    const EntityRecord& e = world.entities[i];
    // Out of the blast: more than 96 map units away on one axis at least.
    if (std::abs(e.x - player.x) <= 128 && std::abs(e.y - player.y) <= 128) {
      const int32_t diff = turn_towards(e.x, e.y);
      return turn_keys(diff, 2) | (std::abs(diff) < 24 ? bit(K_S) : 0);
    }
    return shoot_at(i, SHOOT_RANGE);
  }

  // An enemy that chases the pilot, near and in line: shoot it first.
  uint64_t defend() {
    int32_t nearest = -1, best = DEFEND_RANGE + 1;
    for (int32_t i = 0; i < world.entity_count; ++i) {
      if (!live_enemy(i) || entity_states.state[i] != ENTITY_CHASING) continue;
      const EntityRecord& e = world.entities[i];
      const int32_t d = distance_to(e.x, e.y);
      if (d < best && clear_line_to(e.x, e.y)) best = d, nearest = i;
    }
    if (nearest < 0) return NO_DEFENCE;
    return shoot_at(nearest, DEFEND_RANGE);
  }
};

std::vector<Step> read_route(const char* path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = std::string("cannot read ") + path;
    return {};
  }
  std::vector<Step> steps;
  std::string line;
  for (int32_t n = 1; std::getline(in, line); ++n) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    Step s;
    s.line = n;
    if (!(words >> s.verb)) continue;
    if (s.verb == "level") {
      std::string name;
      words >> name;
      s.a = static_cast<int32_t>(steps.size());
      s.verb += " " + name;
    } else {
      words >> s.a >> s.b;
    }
    steps.push_back(s);
  }
  return steps;
}

int32_t count_dead_enemies() {
  int32_t n = 0;
  for (int32_t i = 0; i < world.entity_count; ++i) {
    n += entity_states.kind[i] == KIND_ENEMY &&
         (world.entities[i].texture == 0 || entity_states.state[i] == ENTITY_DYING);
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: playthrough_pilot ROUTE OUT.demo\n");
    return 1;
  }
  std::string error;
  const std::vector<Step> steps = read_route(argv[1], error);
  if (!error.empty()) {
    std::fprintf(stderr, "playthrough_pilot: %s\n", error.c_str());
    return 1;
  }
  platform_use_headless(1);
  char* args[] = {const_cast<char*>("murov")};
  platform_set_args(1, args);
  if (start_up() != START_UP_OK) {
    std::fprintf(stderr, "playthrough_pilot: start-up failed\n");
    return 1;
  }
  DemoWriter demo(
      "# The playthrough of the shipped episode, written by playthrough_pilot from\n"
      "# content/demos/playthrough.route (scripts/record_playthrough.sh).\n");
  const bool verbose = std::getenv("PILOT_VERBOSE") != nullptr;
  Pilot pilot;
  std::string level = "map.dat";
  int32_t kills = 0;
  uint64_t frames = 0;
  for (size_t n = 0; n < steps.size() && pilot.failure.empty(); ++n) {
    const Step& s = steps[n];
    if (s.verb.rfind("level ", 0) == 0) {
      if (s.verb.substr(6) != level) {
        pilot.failure = "the route expects " + s.verb.substr(6) + " but the pilot is in " + level;
      }
      continue;
    }
    pilot.start_step();
    bool done = false;
    while (!done && pilot.failure.empty()) {
      const uint64_t keys = pilot.keys_for(s, done);
      if (done && keys == 0) break;
      const std::string line = demo_line(keys);
      demo.add(line);
      const std::string frame = line + "\n";
      demo_load_text(frame.data(), static_cast<uint32_t>(frame.size()));
      const WorldState before = world;
      const int32_t dead_before = count_dead_enemies();
      const int32_t health_before = stats.health;
      platform_sleep(16);
      run_frame();
      shell.frames_run += 1;
      ++frames;
      const bool changed = portal_load_ran(before, world) && world.load_error_timer == 0;
      if (changed) {
        kills += dead_before;
        char note[200];
        std::snprintf(note, sizeof note,
                      "frame %llu: %s, health %d, ammunition %d, score %d, keys %d, kills %d",
                      static_cast<unsigned long long>(frames), world.pending_level_name,
                      stats.health, stats.ammo, stats.score, stats.keys, kills);
        std::printf("%s\n", note);
        demo.comment(note);
        level = world.pending_level_name;
      }
      if (verbose && stats.health < health_before) {
        std::printf("frame %llu: health %d at %d %d (step %d)\n",
                    static_cast<unsigned long long>(frames), stats.health, player.x, player.y,
                    s.line);
      }
      pilot.after_frame(changed);
      if (stats.dead != 0) pilot.failure = "the pilot died";
      if (pilot.frames_in_step() > STEP_FRAMES) pilot.failure = "the step takes too long";
    }
    if (!pilot.failure.empty()) {
      std::fprintf(stderr, "playthrough_pilot: %s:%d: %s %d %d: %s (frame %llu, at %d %d)\n",
                   argv[1], s.line, s.verb.c_str(), s.a, s.b, pilot.failure.c_str(),
                   static_cast<unsigned long long>(frames), player.x, player.y);
      break;
    }
  }
  char end[200];
  std::snprintf(end, sizeof end,
                "frame %llu: the end, health %d, ammunition %d, score %d, keys %d, kills %d",
                static_cast<unsigned long long>(frames), stats.health, stats.ammo, stats.score,
                stats.keys, kills + count_dead_enemies());
  std::printf("%s\n", end);
  demo.comment(end);
  std::ofstream out(argv[2], std::ios::binary);
  out << demo.text();
  return pilot.failure.empty() && out.good() ? 0 : 1;
}
