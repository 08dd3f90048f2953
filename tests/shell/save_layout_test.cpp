// The save layout word: every change to a saved field (its place, size, kind, array counts,
// name, or a field of a struct inside it) gives another word, and a build whose
// PlayerStats has two fields swapped writes saves that this build refuses as of another
// version, with nothing changed, while the same bytes under this build's word would load
// with the health and the ammunition exchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/engine_state.h"
#include "shell/save_game.h"
#include "shell/save_layout.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// PlayerStats as a build with its health and ammunition declared the other way round
// would have it.
struct SwappedStats {
  int32_t ammo = 50;
  int32_t max_health = 100;
  int32_t health = 100;
  int32_t max_ammo = 99;
  int32_t score = 0;
  int32_t keys = 0;
  int32_t weapon_cooldown = 0;
  int32_t muzzle_flash_timer = 0;
  int32_t damage_flash_timer = 0;
  int32_t dead = 0;
};
static_assert(sizeof(SwappedStats) == sizeof(PlayerStats));

// clang-format off
constexpr SavedField SWAPPED_STATS_FIELDS[] = {
    SAVED_FIELD(SwappedStats, ammo),            SAVED_FIELD(SwappedStats, max_health),
    SAVED_FIELD(SwappedStats, health),          SAVED_FIELD(SwappedStats, max_ammo),
    SAVED_FIELD(SwappedStats, score),           SAVED_FIELD(SwappedStats, keys),
    SAVED_FIELD(SwappedStats, weapon_cooldown), SAVED_FIELD(SwappedStats, muzzle_flash_timer),
    SAVED_FIELD(SwappedStats, damage_flash_timer), SAVED_FIELD(SwappedStats, dead),
};
// clang-format on
CHECK_SAVED_FIELDS(SwappedStats, SWAPPED_STATS_FIELDS);
constexpr SavedStruct SWAPPED_STATS = {sizeof(SwappedStats), alignof(SwappedStats),
                                       SWAPPED_STATS_FIELDS, std::size(SWAPPED_STATS_FIELDS)};

// This build's saved blocks, as a list to change.
std::vector<SavedBlock> this_build() {
  SavedBlock blocks[SAVE_MAX_BLOCKS];
  const uint32_t n = saved_blocks(blocks);
  return std::vector<SavedBlock>(blocks, blocks + n);
}

uint32_t word_of(const std::vector<SavedBlock>& blocks) {
  return save_layout_word(blocks.data(), static_cast<uint32_t>(blocks.size()));
}

SavedBlock& block_named(std::vector<SavedBlock>& blocks, const char* name) {
  for (SavedBlock& b : blocks) {
    if (std::strcmp(b.name, name) == 0) return b;
  }
  ADD_FAILURE() << "no saved block " << name;
  return blocks.front();
}

uint32_t u32_at(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

void put_u32_at(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(SaveLayout, TheSavedBlocksAreTheStateTablesWithTheExtrasLast) {
  std::vector<std::string> expected;
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved == nullptr) continue;
    expected.push_back(blocks[i].name);
    EXPECT_EQ(blocks[i].saved->size, blocks[i].size) << blocks[i].name;
  }
  expected.push_back("extras");
  std::vector<std::string> names;
  for (const SavedBlock& b : this_build()) names.push_back(b.name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names, (std::vector<std::string>{"world", "player", "stats", "options", "input",
                                             "entity_states", "lights", "scene", "toast",
                                             "campaign", "extras"}));
}

// A change to one field of one saved struct, made on a copy of its description.
struct Edit {
  const char* what;
  const char* block;
  const char* field;  // of the block's struct, or, with nested set, of the field's element
  const char* nested;
  void (*change)(SavedField&);
};

TEST(SaveLayout, EveryChangeToASavedFieldGivesAnotherWord) {
  const uint32_t ours = word_of(this_build());
  EXPECT_EQ(word_of(this_build()), ours) << "the same layout, the same word";

  // clang-format off
  const Edit edits[] = {
      {"a field moved", "player", "angle", nullptr, [](SavedField& f) { f.offset += 4; }},
      {"a field grown", "options", "current_weapon", nullptr, [](SavedField& f) { f.size = 8; }},
      {"signed made unsigned", "stats", "score", nullptr, [](SavedField& f) { f.kind = 'u'; }},
      {"a shorter array", "world", "level_path", nullptr, [](SavedField& f) { f.extents[0] = 259; }},
      {"an array of arrays reshaped", "lights", "frame", "blocked_before",
       [](SavedField& f) { f.extents[0] = 11; f.extents[1] = 99; }},
      {"a field of a struct inside moved", "world", "entities", "texture",
       [](SavedField& f) { f.offset += 1; }},
      {"a field of an array's struct renamed", "scene", "scene_events", "arg1",
       [](SavedField& f) { f.name = "first"; }},
      {"a field renamed", "toast", "toast_timer", nullptr, [](SavedField& f) { f.name = "timer"; }},
      {"an extra field moved", "extras", "sound_loop", nullptr, [](SavedField& f) { f.offset = 0; }},
  };
  // clang-format on
  std::set<uint32_t> words = {ours};
  for (const Edit& e : edits) {
    std::vector<SavedBlock> blocks = this_build();
    SavedBlock& b = block_named(blocks, e.block);
    // Copies of the descriptions on the way down to the field, the field changed.
    std::vector<SavedField> fields(b.layout->fields, b.layout->fields + b.layout->field_count);
    SavedStruct outer = *b.layout;
    std::vector<SavedField> inner_fields;
    SavedStruct inner{};
    bool found = false;
    for (SavedField& f : fields) {
      if (std::strcmp(f.name, e.field) != 0) continue;
      if (e.nested == nullptr) {
        e.change(f);
        found = true;
        continue;
      }
      ASSERT_NE(f.element, nullptr) << e.what;
      inner = *f.element;
      inner_fields.assign(inner.fields, inner.fields + inner.field_count);
      for (SavedField& g : inner_fields) {
        if (std::strcmp(g.name, e.nested) == 0) {
          e.change(g);
          found = true;
        }
      }
      inner.fields = inner_fields.data();
      f.element = &inner;
    }
    ASSERT_TRUE(found) << e.what;
    outer.fields = fields.data();
    b.layout = &outer;
    EXPECT_TRUE(words.insert(word_of(blocks)).second) << e.what << ": the word is one seen before";
  }

  // A block renamed, and a block left out.
  std::vector<SavedBlock> renamed = this_build();
  block_named(renamed, "toast").name = "message";
  EXPECT_TRUE(words.insert(word_of(renamed)).second) << "a block renamed";
  std::vector<SavedBlock> fewer = this_build();
  fewer.erase(fewer.begin() + 1);
  EXPECT_TRUE(words.insert(word_of(fewer)).second) << "a block left out";
}

TEST(SaveLayout, ABuildWithTwoStatsFieldsSwappedRefusesTheOtherBuildsSave) {
  TempDir dir;
  std::vector<SavedBlock> swapped_build = this_build();
  block_named(swapped_build, "stats").layout = &SWAPPED_STATS;
  const uint32_t swapped_word = word_of(swapped_build);
  ASSERT_NE(swapped_word, word_of(this_build()));

  // A save of this build with the health at 100 and the ammunition at 50, laid out as the
  // swapped build writes it: the stats' fields at that build's offsets, its word in the
  // header, the payload's checksum right.
  reset_engine_for_test();
  ASSERT_EQ(stats.health, 100);
  ASSERT_EQ(stats.ammo, 50);
  std::string ours(SAVE_MAX_BYTES, '\0');
  ours.resize(compose_save(reinterpret_cast<uint8_t*>(ours.data()), SAVE_MAX_BYTES, 1));
  ASSERT_GT(ours.size(), SAVE_HEADER_SIZE);
  size_t stats_at = SAVE_HEADER_SIZE;
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count && std::strcmp(blocks[i].name, "stats") != 0; ++i) {
    if (blocks[i].saved != nullptr) stats_at += blocks[i].size;
  }
  std::string theirs = ours;
  const SavedStruct& our_stats = *saved_layout_of<PlayerStats>;
  for (const SavedField& field : SWAPPED_STATS_FIELDS) {
    for (const SavedField& our_field :
         std::vector<SavedField>(our_stats.fields, our_stats.fields + our_stats.field_count)) {
      if (std::strcmp(field.name, our_field.name) != 0) continue;
      theirs.replace(stats_at + field.offset, field.size, ours, stats_at + our_field.offset,
                     our_field.size);
    }
  }
  ASSERT_NE(theirs, ours);
  put_u32_at(theirs, 12, swapped_word);
  const size_t payload = theirs.size() - SAVE_HEADER_SIZE;
  put_u32_at(theirs, 20,
             save_crc32(theirs.data() + SAVE_HEADER_SIZE, static_cast<uint32_t>(payload)));

  // Under this build's word the same bytes are a whole save, and would load garbled.
  std::string unlabelled = theirs;
  put_u32_at(unlabelled, 12, u32_at(ours, 12));
  EXPECT_EQ(check_save(reinterpret_cast<const uint8_t*>(unlabelled.data()),
                       static_cast<uint32_t>(unlabelled.size())),
            SAVE_LOADED);
  EXPECT_EQ(u32_at(unlabelled, stats_at + offsetof(PlayerStats, health)), 50u);
  EXPECT_EQ(u32_at(unlabelled, stats_at + offsetof(PlayerStats, ammo)), 100u);

  // This build refuses it, says so and plays on as it was.
  std::filesystem::create_directories("saves");
  write_file("saves/quick1.sav", theirs);
  write_file("load.demo", "W\nF9\n5: W\n");
  const CommandRun r = run_murov("--headless --playdemo load.demo --dump-state load.json");
  EXPECT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(r.err, "murov: the save " + host_path_text("saves/quick1.sav") +
                       " is refused: it is of another version; nothing changed\n");
  const std::string dump = read_file("load.json");
  EXPECT_EQ(json_number(dump, "health"), 100) << dump;
  EXPECT_EQ(json_number(dump, "ammo"), 50) << dump;
  EXPECT_EQ(check_save(reinterpret_cast<const uint8_t*>(theirs.data()),
                       static_cast<uint32_t>(theirs.size())),
            SAVE_OTHER_VERSION);
}

}  // namespace
