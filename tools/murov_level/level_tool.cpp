// The murov-level commands and their command line.
#include "murov_level/level_tool.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/tool_files.h"
#include "episode/episode_manifest.h"
#include "level/level_file.h"
#include "murov_level/episode_tool.h"
#include "murov_level/level_data.h"
#include "murov_level/level_text.h"
#include "usage/murov_level.h"

namespace {

constexpr const char* USAGE = MUROV_LEVEL_USAGE;

// Puts a check result into words. build, check and loader_refusal all use it, so they describe the
// same failure in the same way.
std::string format_check(const LevelCheckResult& result) {
  char text[256];
  format_level_check(result, text, sizeof text);
  return text;
}

// One struct serves all commands. parse_arguments fills a field only for a command that takes the
// option, and the initial values mean that the option was not given.
struct Arguments {
  std::vector<std::string> files;
  // Empty means no -o: dump then prints to its output stream, while build and pack-episode are
  // refused before they start.
  std::string output;
  std::string manifest;  // pack-episode --manifest
  // 0 means no --version was given; it cannot come from the command line, where 1..5 is accepted.
  uint32_t version = 0;
  bool allow_invalid = false;
  // A separate flag, since 0 0 0 is itself a start that can be asked for.
  bool has_start = false;
  int32_t start[3] = {};
};

// Base 0 takes decimal, 0x hex and octal with a leading zero, so "010" is 8. On false, value may
// already hold a number that was out of range or had text after it.
bool parse_int(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  try {
    size_t used = 0;
    value = std::stoll(text, &used, 0);
    // stoll stops at the first character it cannot use; comparing the used length rejects "5x",
    // where one of two characters was read.
    return used == text.size() && value >= low && value <= high;
  } catch (...) {
    // stoll throws when there are no digits or the number does not fit 64 bits; both count as a
    // plain refusal here.
    return false;
  }
}

// Returns false so that a parser can set the message and leave in one statement.
bool refuse(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// The options each command takes; anything else is a usage error.
bool parse_arguments(const std::string& command, const std::vector<std::string>& args, Arguments& a,
                     std::string& error) {
  // Starts at 1 because args[0] is the command itself.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // True when at least n more arguments follow the current one. It has to be tested before
    // args[i + n] is read.
    auto value = [&](size_t n) { return i + n < args.size(); };
    // An option given to a command that does not take it fails its own branch and falls through to
    // the unknown option message below.
    if (arg == "-o" && command != "check" && command != "check-episode") {
      if (!value(1)) return refuse(error, "-o needs a file name");
      a.output = args[++i];
    } else if (arg == "--version" && command == "build") {
      int64_t v;
      if (!value(1) || !parse_int(args[i + 1], 1, 5, v))
        return refuse(error, "--version needs 1..5");
      a.version = static_cast<uint32_t>(v);
      ++i;
    } else if (arg == "--manifest" && command == "pack-episode") {
      if (!value(1)) return refuse(error, "--manifest needs a file name");
      a.manifest = args[++i];
    } else if (arg == "--allow-invalid" && command == "build") {
      a.allow_invalid = true;
    } else if (arg == "--start" && command == "check") {
      int64_t v[3];
      // The bounds are those of int32_t, so the casts below lose nothing. Values are taken here,
      // before the test for a leading '-', so a negative column such as -5 is not mistaken for an
      // option.
      if (!value(3) || !parse_int(args[i + 1], -0x80000000ll, 0x7FFFFFFF, v[0]) ||
          !parse_int(args[i + 2], -0x80000000ll, 0x7FFFFFFF, v[1]) ||
          !parse_int(args[i + 3], -0x80000000ll, 0x7FFFFFFF, v[2])) {
        return refuse(error, "--start needs a column, a row and an angle");
      }
      for (int k = 0; k < 3; ++k) a.start[k] = static_cast<int32_t>(v[k]);
      a.has_start = true;
      i += 3;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      // A lone "-" is not caught here and counts as a file name.
      return refuse(error, "unknown option " + arg + " for " + command);
    } else {
      a.files.push_back(arg);
    }
  }
  if (a.files.empty()) return refuse(error, command + " needs a file");
  // Only check works through several files; the others read a.files[0] alone, so a second name is
  // refused rather than ignored.
  if (command != "check" && a.files.size() > 1) {
    return refuse(error, command + " takes one " +
                             (command.find("episode") != std::string::npos ? "episode" : "file"));
  }
  if (command == "build" && a.output.empty()) return refuse(error, "build needs -o OUT.dat");
  if (command == "pack-episode" && a.output.empty()) {
    return refuse(error, "pack-episode needs -o OUT.zip");
  }
  return true;
}

// Reads, parses, encodes and checks before writing. The output is touched last, so a source that
// fails on the way leaves an existing file as it was.
int build(const Arguments& a, std::ostream& err) {
  const std::string& source_name = a.files[0];
  std::vector<uint8_t> text_bytes;
  uint64_t size;
  std::string error;
  // The limit is 64 MiB. A failed read brings its own message; an oversized file leaves error
  // empty, and the text below is used instead.
  if (!read_file_bytes(source_name, 64u << 20, text_bytes, size, error) || size > (64u << 20)) {
    err << (error.empty() ? source_name + ": too large for a level source" : error) << "\n";
    return 1;
  }
  LevelSource source;
  const std::string text(text_bytes.begin(), text_bytes.end());
  if (!parse_level_text(text, source_name, a.version, source, error)) {
    err << error << "\n";
    return 1;
  }
  const std::vector<uint8_t> bytes = encode_level(source.level);
  LevelCheckResult result;
  // The loader's check runs on the encoded bytes, the same ones that are written. It runs even
  // when invalid levels are allowed; either permission, from the command line or the source, only
  // lifts the refusal.
  if (!check_level_bytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &result) &&
      !a.allow_invalid && !source.allow_invalid) {
    // Leads from the failed check back to a source line, giving "name:12: ..."; without a positive
    // line number the file name stands alone.
    const int line = source_line_of(source.lines, result);
    err << source_name << (line > 0 ? ":" + std::to_string(line) : std::string())
        << ": the loader refuses this level: " << format_check(result)
        << " (give allow_invalid in the source or --allow-invalid to write it anyway)\n";
    return 1;
  }
  if (!write_file_bytes(a.output, std::string(bytes.begin(), bytes.end()), error)) {
    err << error << "\n";
    return 1;
  }
  return 0;
}

// Needs the bytes to decode, not to pass the loader's check: a level that decodes but is refused
// is still written as text, with the reason in it.
int dump(const Arguments& a, std::ostream& out, std::ostream& err) {
  const std::string& name = a.files[0];
  std::vector<uint8_t> bytes;
  uint64_t size;
  std::string error;
  if (!read_file_bytes(name, LEVEL_LAYOUT_MAX_SIZE, bytes, size, error)) {
    err << error << "\n";
    return 1;
  }
  // read_file_bytes can succeed on a file longer than the limit, with size telling its real
  // length, so the length is tested separately.
  if (size > LEVEL_LAYOUT_MAX_SIZE) {
    err << name << ": oversized: " << size << " bytes, more than any level file can hold\n";
    return 1;
  }
  LevelData level;
  if (!decode_level(bytes.data(), bytes.size(), level, error)) {
    err << name << ": " << error << "\n";
    return 1;
  }
  const std::string text = write_level_text(level, loader_refusal(bytes));
  if (a.output.empty()) {
    out << text;
    return 0;
  }
  if (!write_file_bytes(a.output, text, error)) {
    err << error << "\n";
    return 1;
  }
  return 0;
}

// Goes through the whole list even after a failure. One unreadable or refused file is enough to
// make the exit code 1, and later good files do not reset it.
int check(const Arguments& a, std::ostream& out, std::ostream& err) {
  int exit_code = 0;
  for (const std::string& name : a.files) {
    std::vector<uint8_t> bytes;
    uint64_t size;
    std::string error;
    // One byte past the largest loadable file is enough for the loader's verdict.
    if (!read_file_bytes(name, LEVEL_FILE_MAX_SIZE, bytes, size, error)) {
      err << error << "\n";
      exit_code = 1;
      continue;
    }
    LevelCheckResult result;
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    // Without --start the spawn in the level header is the start; with it the given column, row
    // and angle take its place.
    const int ok = a.has_start ? check_level_bytes(bytes.data(), n, a.start[0], a.start[1],
                                                   a.start[2], &result)
                               : check_level_bytes(bytes.data(), n, &result);
    // A longer file fails its size check on what was read; report the whole size.
    if (result.check == LEVEL_CHECK_FILE_SIZE && size > bytes.size()) {
      // The reported size is capped at 32 bits: a 5 GiB file shows as 4294967295 instead of a
      // small wrapped number.
      result.value = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    }
    const std::string verdict = format_check(result);
    // The name is left out only for a single file that passes, so that output is just the verdict.
    if (a.files.size() > 1 || !ok) out << name << ": ";
    out << verdict << "\n";
    if (!ok) exit_code = 1;
  }
  return exit_code;
}

// check-episode: the episode as the game reads it, then every check the game makes.
int check_episode(const Arguments& a, std::ostream& out) {
  EpisodeDraft draft;
  std::string error;
  std::vector<std::string> problems;
  // A failed read becomes the one entry in the list, so it is printed and counted like a failed
  // check.
  if (!read_episode_draft(a.files[0], draft, error)) {
    problems.push_back(error);
  } else {
    problems = check_episode_draft(draft);
  }
  for (const std::string& p : problems) out << p << "\n";
  if (problems.empty()) out << "ok\n";
  return problems.empty() ? 0 : 1;
}

// pack-episode: the manifest's episode gathered from a folder, checked, written as a zip.
int pack_episode(const Arguments& a, std::ostream& out, std::ostream& err) {
  const std::filesystem::path folder = a.files[0];
  const std::string manifest_path =
      a.manifest.empty() ? (folder / EPISODE_MANIFEST).string() : a.manifest;
  std::vector<uint8_t> manifest;
  uint64_t size;
  std::string error;
  if (!read_file_bytes(manifest_path, EPISODE_MANIFEST_MAX_BYTES, manifest, size, error)) {
    err << error << "\n";
    return 1;
  }
  // Gives gather_episode the files of the folder by name. A missing file returns false with why
  // untouched; a file that exists but cannot be read returns false with the reason in why.
  const EpisodeFinder find = [&](const std::string& name, std::vector<uint8_t>& bytes,
                                 std::string& why) {
    const std::filesystem::path path = folder / name;
    // The error_code overload reports failure through ec instead of throwing, so a path that
    // cannot be examined counts as missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    uint64_t real = 0;
    if (!read_file_bytes(path.string(), EPISODE_MAX_FILE_BYTES, bytes, real, why)) return false;
    return true;
  };
  EpisodeDraft draft;
  if (!gather_episode(std::string(manifest.begin(), manifest.end()), find, draft, error)) {
    err << error << "\n";
    return 1;
  }
  const std::vector<std::string> problems = check_episode_draft(draft);
  // Any problem stops the command before the zip is built, after the whole list has been printed.
  if (!problems.empty()) {
    for (const std::string& p : problems) err << p << "\n";
    err << "murov-level pack-episode: " << a.output << " is not written\n";
    return 1;
  }
  std::string zip;
  // The || order matters: the output file is opened for writing only once the zip is complete in
  // memory.
  if (!write_episode_zip(draft, zip, error) || !write_file_bytes(a.output, zip, error)) {
    err << error << "\n";
    return 1;
  }
  out << a.output << ": " << draft.size() << " files\n";
  return 0;
}

}  // namespace

std::string loader_refusal(const std::vector<uint8_t>& bytes) {
  LevelCheckResult result;
  if (check_level_bytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &result)) return "";
  return format_check(result);
}

// Control passes from the shared front end to parse_arguments and then to one command function,
// whose return value is the exit code.
int run_level_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const int front =
      tool_command_front("murov-level", USAGE, args,
                         {"build", "dump", "check", "check-episode", "pack-episode"}, out, err);
  // -1 means that a command is to be run; another value is already the exit code. Past this point
  // args[0] is one of the five names in the list.
  if (front != -1) return front;
  const std::string& command = args[0];
  Arguments a;
  std::string error;
  if (!parse_arguments(command, args, a, error)) {
    err << "murov-level " << command << ": " << error << "\n" << USAGE;
    return 1;
  }
  if (command == "build") return build(a, err);
  if (command == "dump") return dump(a, out, err);
  if (command == "check-episode") return check_episode(a, out);
  if (command == "pack-episode") return pack_episode(a, out, err);
  // check is the one listed command not tested above, so a new name added to the list needs its
  // own branch before this line.
  return check(a, out, err);
}
