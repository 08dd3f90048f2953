// The manifest's parser: the whole text must be UTF-8 without control characters but tabs
// and line ends; each line is a comment, blank, or key=value with blanks around either side
// dropped. A known key given twice or a value too long for its field refuses the manifest.
#include "episode/episode_manifest.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

int refuse_line(EpisodeRefusal* why, uint32_t line, const char* what) {
  char reason[256];
  if (line == 0) {
    std::snprintf(reason, sizeof reason, "%s", what);
  } else {
    std::snprintf(reason, sizeof reason, "line %u: %s", line, what);
  }
  return refuse_episode(why, EPISODE_MANIFEST, reason);
}

// The length of the UTF-8 sequence at p (at most n bytes left), 0 when it is not one.
uint32_t utf8_length(const uint8_t* p, uint32_t n) {
  const uint8_t c = p[0];
  uint32_t length = 0;
  uint32_t lowest = 0;
  if (c < 0x80) return 1;
  // Lead bytes 0xC0 and 0xC1 are left out because they could only spell codes below 0x80 the long
  // way, and those above 0xF4 because they would pass 0x10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  // Checked before the following bytes are read, so a sequence cut off by the end of the text is
  // refused without reading past it.
  if (length > n) return 0;
  // The shift leaves the lead byte's code bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC.
  uint32_t code = c & (0x7F >> length);
  for (uint32_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (p[i] & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 is an overlong 0, ED A0 80 is the
  // surrogate 0xD800, and F4 90 80 80 is 0x110000.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

int is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// Where a key's value goes in EpisodeManifest. size counts the closing NUL.
struct Field {
  const char* key;
  uint32_t offset;
  uint32_t size;
  int required;
};

// The key is spelled from the member's name, so renaming a member of EpisodeManifest also changes
// the key the file must use.
#define FIELD(NAME, REQUIRED) \
  Field { #NAME, offsetof(EpisodeManifest, NAME), sizeof(EpisodeManifest::NAME), REQUIRED }

// clang-format off
const Field FIELDS[] = {
    FIELD(name, 1), FIELD(name_en, 0), FIELD(author, 1), FIELD(version, 1), FIELD(start, 1),
    FIELD(description, 0),
};
// clang-format on

constexpr uint32_t FIELD_COUNT = sizeof FIELDS / sizeof FIELDS[0];

}  // namespace

// Each line is checked byte by byte, trimmed, split at '=' and copied into the field its key
// selects; the required keys are checked last. A refusal can leave out partly filled, so it is to
// be used only after a 1.
int parse_episode_manifest(const uint8_t* text, uint32_t size, EpisodeManifest* out,
                           EpisodeRefusal* why) {
  *out = EpisodeManifest{};
  if (size > EPISODE_MANIFEST_MAX_BYTES) return refuse_line(why, 0, "it is longer than 64 KB");
  uint32_t at = 0;
  // Left in place, these bytes would become part of the first key, and "name" would no longer
  // match.
  if (size >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) at = 3;  // a BOM
  // One mark for each entry of FIELDS. The field's text could not show a repeat, since a key may
  // be given with an empty value.
  int given[FIELD_COUNT] = {};
  char problem[200];
  for (uint32_t line = 1; at < size; ++line) {
    uint32_t end = at;
    // Comments are checked too, since this runs before the line is sorted. Stepping by whole
    // sequences cannot miss a line end: a byte inside one is 0x80 or more.
    while (end < size && text[end] != '\n') {
      const uint32_t n = utf8_length(text + end, size - end);
      if (n == 0) {
        std::snprintf(problem, sizeof problem, "byte 0x%02X is not UTF-8 text", text[end]);
        return refuse_line(why, line, problem);
      }
      // Refusing NUL here lets the string functions below see the whole key and value.
      if (n == 1 && text[end] < 0x20 && text[end] != '\t' && text[end] != '\r') {
        std::snprintf(problem, sizeof problem, "control character 0x%02X", text[end]);
        return refuse_line(why, line, problem);
      }
      end += n;
    }
    uint32_t a = at;
    uint32_t b = end;
    // Moved on before any continue below, so a skipped line cannot be read again. After a last
    // line without '\n' this is size + 1, which also ends the loop.
    at = end + 1;
    while (a < b && (is_blank(text[a]) || text[a] == '\r')) ++a;
    while (b > a && (is_blank(text[b - 1]) || text[b - 1] == '\r')) --b;
    if (a == b || text[a] == '#') continue;
    // The first '=' splits the line, so "name = A=B" gives the value "A=B".
    uint32_t equals = a;
    while (equals < b && text[equals] != '=') ++equals;
    if (equals == b) return refuse_line(why, line, "it is not key=value");
    uint32_t key_end = equals;
    while (key_end > a && is_blank(text[key_end - 1])) --key_end;
    uint32_t value = equals + 1;
    while (value < b && is_blank(text[value])) ++value;
    const uint32_t key_length = key_end - a;
    const uint32_t value_length = b - value;
    if (key_length == 0) return refuse_line(why, line, "a value without a key");
    char key[64];
    if (key_length >= sizeof key) continue;  // no key of ours is that long
    std::memcpy(key, text + a, key_length);
    key[key_length] = 0;

    char* slot = nullptr;
    uint32_t slot_size = 0;
    int music = 0;
    for (uint32_t f = 0; f < FIELD_COUNT; ++f) {
      if (std::strcmp(key, FIELDS[f].key) != 0) continue;
      if (given[f]) {
        std::snprintf(problem, sizeof problem, "%s is given twice", key);
        return refuse_line(why, line, problem);
      }
      given[f] = 1;
      slot = reinterpret_cast<char*>(out) + FIELDS[f].offset;
      slot_size = FIELDS[f].size;
    }
    if (slot == nullptr && std::strncmp(key, "music.", 6) == 0) {
      if (out->music_count == EPISODE_MAX_MUSIC) {
        return refuse_line(why, line, "more than 64 music lines");
      }
      // The next free entry; it counts only once music_count grows, so the search for repeats
      // below does not compare it with itself.
      EpisodeMusic& m = out->music[out->music_count];
      if (key[6] == 0 || std::strlen(key + 6) >= sizeof m.level) {
        std::snprintf(problem, sizeof problem,
                      "%s: music names a level by its file name (music.LEVEL.dat)", key);
        return refuse_line(why, line, problem);
      }
      for (uint32_t i = 0; i < out->music_count; ++i) {
        if (std::strcmp(out->music[i].level, key + 6) == 0) {
          std::snprintf(problem, sizeof problem, "%s is given twice", key);
          return refuse_line(why, line, problem);
        }
      }
      std::snprintf(m.level, sizeof m.level, "%s", key + 6);
      slot = m.file;
      slot_size = sizeof m.file;
      music = 1;
      out->music_count += 1;
    }
    if (slot == nullptr) continue;  // a key of a later format
    // A length equal to slot_size is refused too, as the NUL needs a byte: a field of 128 holds
    // 127.
    if (value_length >= slot_size) {
      std::snprintf(problem, sizeof problem, "%s is longer than %u bytes", key, slot_size - 1);
      return refuse_line(why, line, problem);
    }
    std::memcpy(slot, text + value, value_length);
    slot[value_length] = 0;
    // Only a music value is checked as a name inside the episode; the other fields are taken as
    // text.
    const char* wrong = music ? episode_name_problem(slot) : nullptr;
    if (wrong != nullptr) {
      std::snprintf(problem, sizeof problem, "%s: %s", key, wrong);
      return refuse_line(why, line, problem);
    }
  }
  for (uint32_t f = 0; f < FIELD_COUNT; ++f) {
    if (FIELDS[f].required && !given[f]) {
      std::snprintf(problem, sizeof problem, "the key %s is missing", FIELDS[f].key);
      return refuse_line(why, 0, problem);
    }
    const char* value = reinterpret_cast<const char*>(out) + FIELDS[f].offset;
    if (FIELDS[f].required && value[0] == 0) {
      std::snprintf(problem, sizeof problem, "the key %s is empty", FIELDS[f].key);
      return refuse_line(why, 0, problem);
    }
  }
  return 1;
}
