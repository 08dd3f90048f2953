// The level tool's text parser on arbitrary text. Whatever it accepts must encode to a
// level file that the tool's own decoder takes apart, and writing that back as text must
// parse again to the very same bytes. Nothing may escape the parser but its verdict.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "murov_level/level_data.h"
#include "murov_level/level_text.h"
#include "murov_level/level_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LevelSource source;
  std::string error;
  if (!parse_level_text(text, "fuzz.txt", 0, source, error)) {
    FUZZ_CHECK(error.rfind("fuzz.txt", 0) == 0, "a refusal names the source");
    return 0;
  }
  const std::vector<uint8_t> bytes = encode_level(source.level);
  LevelData decoded;
  FUZZ_CHECK(decode_level(bytes.data(), bytes.size(), decoded, error),
             "an accepted source encodes to a level file");
  const std::string written = write_level_text(decoded, loader_refusal(bytes));
  LevelSource again;
  FUZZ_CHECK(parse_level_text(written, "dump.txt", 0, again, error), "the written text parses");
  FUZZ_CHECK(encode_level(again.level) == bytes, "the written text gives the same bytes");
  return 0;
}
