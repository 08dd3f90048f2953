// The murov-texpack commands and their command line.
#include "murov_texpack/texpack_tool.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "assets/texture_pack.h"
#include "common/tool_files.h"
#include "murov_texpack/png_texture.h"
#include "usage/murov_texpack.h"

namespace {

constexpr const char* USAGE = MUROV_TEXPACK_USAGE;

constexpr size_t LARGEST_PACK = TEXTURE_PACK_HEADER_BYTES + TEXTURE_SLOTS * TEXTURE_PACK_SLOT_BYTES;
// 64 shifted left by 20 is 67108864 bytes, or 64 MiB, the most read of one image file.
constexpr size_t LARGEST_IMAGE = 64u << 20;

// An empty slot_image means the slot was not given and keeps its procedural texture. files holds
// the words that are not options, and output is a pack file for build but a directory for unpack.
struct Arguments {
  std::vector<std::string> files;
  std::string output;
  std::string slot_image[TEXTURE_SLOTS];
};

// The result is always false, so a parser can set its message and fail in one return statement.
bool refuse(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// "N=IMAGE.png" with N a decimal slot number 0..15.
bool parse_slot(const std::string& text, Arguments& a, std::string& error) {
  const size_t eq = text.find('=');
  // The number must be one or two digits, so the sum below stays at 99 or less. An empty image
  // name is refused because it would look like a slot not given.
  if (eq == std::string::npos || eq == 0 || eq > 2 || eq + 1 == text.size()) {
    return refuse(error, "--slot needs N=IMAGE.png, with N a slot number 0..15");
  }
  int32_t slot = 0;
  for (size_t i = 0; i < eq; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return refuse(error, "--slot needs N=IMAGE.png, with N a slot number 0..15");
    }
    slot = slot * 10 + (text[i] - '0');
  }
  // Two digits can still be too high: 16 to 99 stop here, before the value is used as an index.
  if (slot >= TEXTURE_SLOTS) return refuse(error, "--slot " + text + ": slots are 0..15");
  // The check is on the number, not its spelling, so "3=a.png" and "03=b.png" clash.
  if (!a.slot_image[slot].empty()) {
    return refuse(error, "--slot " + std::to_string(slot) + " is given twice");
  }
  // Only the first equals sign splits the text, so the image name may contain more of them.
  a.slot_image[slot] = text.substr(eq + 1);
  return true;
}

// args[0] is the command itself, so reading starts at 1. An option belonging to another command
// falls through to the unknown option message, and a lone "-" counts as a file name.
bool parse_arguments(const std::string& command, const std::vector<std::string>& args, Arguments& a,
                     std::string& error) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "-o" && command != "check") {
      if (!has_value) return refuse(error, "-o needs a name");
      a.output = args[++i];
    } else if (arg == "--slot" && command == "build") {
      if (!has_value) return refuse(error, "--slot needs N=IMAGE.png");
      if (!parse_slot(args[++i], a, error)) return false;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return refuse(error, "unknown option " + arg + " for " + command);
    } else {
      a.files.push_back(arg);
    }
  }
  if (command == "build") {
    if (!a.files.empty()) return refuse(error, "build takes its images with --slot N=IMAGE.png");
  } else if (a.files.size() != 1) {
    // Both unpack and check need exactly one file, which lets them use files[0] without a test.
    return refuse(error, command + " takes one pack file");
  }
  if (command != "check" && a.output.empty()) {
    return refuse(error,
                  command + (command == "build" ? " needs -o texturepack.bin" : " needs -o DIR"));
  }
  return true;
}

int build(const Arguments& a, std::ostream& err) {
  // Every image is read and checked before anything is written.
  static uint32_t slots[TEXTURE_SLOTS][TEXTURE_TEXELS];
  build_textures();
  // The images are decoded into this copy, so the shared bank keeps its procedural textures.
  std::memcpy(slots, texture_bank.slots, sizeof slots);
  int failures = 0;
  for (int32_t s = 0; s < TEXTURE_SLOTS; ++s) {
    if (a.slot_image[s].empty()) continue;
    std::vector<uint8_t> png;
    uint64_t size = 0;
    std::string error;
    // The loop goes on after a bad image, so one run reports the problems of all the given images.
    if (!read_file_bytes(a.slot_image[s], LARGEST_IMAGE, png, size, error)) {
      err << error << "\n";
      ++failures;
    } else if (size > LARGEST_IMAGE) {
      err << a.slot_image[s] << ": too large for a 128x128 image\n";
      ++failures;
    } else if (!decode_png_texture(png, a.slot_image[s], slots[s], error)) {
      err << error << "\n";
      ++failures;
    }
  }
  // A failed image may leave its slot in any state, so a single failure stops the pack from being
  // written.
  if (failures > 0) {
    err << "murov-texpack build: nothing written\n";
    return 1;
  }
  const std::string pack = encode_texture_pack(&slots[0][0]);
  std::string error;
  if (!write_file_bytes(a.output, pack, error)) {
    err << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

std::string encode_texture_pack(const uint32_t* texels) {
  std::string pack(TEXTURE_PACK_FULL_BYTES, '\0');
  encode_texture_pack(texels, reinterpret_cast<uint8_t*>(pack.data()));
  return pack;
}

// An empty result means the pack passed, and only then is count set; callers must test the verdict
// before using either output.
std::string read_texture_pack(const std::string& name, std::vector<uint8_t>& bytes,
                              uint32_t& count) {
  uint64_t size = 0;
  std::string error;
  if (!read_file_bytes(name, LARGEST_PACK, bytes, size, error)) return error;
  TexturePackCheckResult result;
  // Sizes past 32 bits are held at the maximum. A plain cast would turn a file of 4294967304 bytes
  // into one of 8.
  const uint32_t file_size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  if (!check_texture_pack_header(bytes.data(), static_cast<uint32_t>(bytes.size()), file_size,
                                 &result)) {
    std::string found;
    // Truncation is tested first, so a file that ends early is described by its length rather than
    // by a value from its header.
    if (result.truncated) {
      found = "the file ends after " + std::to_string(bytes.size()) + " bytes";
    } else if (result.check == TEXTURE_PACK_CHECK_MAGIC) {
      char hex[32];
      std::snprintf(hex, sizeof hex, "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
      found = std::string("it begins with the bytes ") + hex;
    } else {
      found = "value " + std::to_string(result.value);
    }
    return name + ": " + texture_pack_check_text(result.check) + " (" + found + ")";
  }
  count = result.count;
  return "";
}

namespace {

// The verdict is the result of this command, so it goes to out even when the pack fails; the exit
// code tells the two cases apart.
int check(const Arguments& a, std::ostream& out) {
  std::vector<uint8_t> bytes;
  uint32_t count = 0;
  const std::string verdict = read_texture_pack(a.files[0], bytes, count);
  if (!verdict.empty()) {
    out << verdict << "\n";
    return 1;
  }
  out << "ok: " << count << (count == 1 ? " slot\n" : " slots\n");
  return 0;
}

// Writes one image for each slot in the pack and stops at the first failure. Images written before
// that stay on disk.
int unpack(const Arguments& a, std::ostream& err) {
  std::vector<uint8_t> bytes;
  uint32_t count = 0;
  const std::string verdict = read_texture_pack(a.files[0], bytes, count);
  if (!verdict.empty()) {
    err << verdict << "\n";
    return 1;
  }
  static uint32_t texels[TEXTURE_TEXELS];
  for (uint32_t s = 0; s < count; ++s) {
    // Slots follow the header without gaps. At 16384 texels of four bytes each, slot 2 starts at
    // byte 8 + 2 * 65536 = 131080.
    const uint8_t* at = bytes.data() + TEXTURE_PACK_HEADER_BYTES + s * TEXTURE_PACK_SLOT_BYTES;
    bool top_bytes = false;
    for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
      // The texel is built byte by byte, lowest first, so the result does not depend on the
      // machine's byte order: 56 34 12 00 gives 0x00123456.
      texels[i] = static_cast<uint32_t>(at[4 * i]) | static_cast<uint32_t>(at[4 * i + 1]) << 8 |
                  static_cast<uint32_t>(at[4 * i + 2]) << 16 |
                  static_cast<uint32_t>(at[4 * i + 3]) << 24;
      // One such texel is enough to set the flag, so the message appears once for a slot and not
      // for each texel.
      top_bytes = top_bytes || at[4 * i + 3] != 0;
    }
    // The zero gives every name two digits, so slot_02.png sorts before slot_10.png.
    const std::string file_name = (s < 10 ? "slot_0" : "slot_") + std::to_string(s) + ".png";
    const std::string path = (std::filesystem::path(a.output) / file_name).string();
    if (top_bytes) {
      err << path << ": slot " << s
          << " has texels with a non-zero top byte; the image keeps only their colour\n";
    }
    std::string png;
    std::string error;
    if (!encode_png_texture(texels, png, error) || !write_file_bytes(path, png, error)) {
      err << error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int run_texpack_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Any value but -1 is a finished run's exit code. Past this point args[0] is taken to be one of
  // the three listed commands, so check needs no test of its own at the end.
  const int front =
      tool_command_front("murov-texpack", USAGE, args, {"build", "unpack", "check"}, out, err);
  if (front != -1) return front;
  const std::string& command = args[0];
  Arguments a;
  std::string error;
  if (!parse_arguments(command, args, a, error)) {
    err << "murov-texpack " << command << ": " << error << "\n" << USAGE;
    return 1;
  }
  if (command == "build") return build(a, err);
  if (command == "unpack") return unpack(a, err);
  return check(a, out);
}
