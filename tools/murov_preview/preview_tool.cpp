// The murov-preview command: arguments, the level file through the loader's own checks and
// into a request as the editor makes one, the texture pack through the engine's own pack
// loader, then one request to a preview server started for it, driven through the host
// library like any editor.
#include "murov_preview/preview_tool.h"

#include <cstring>
#include <ostream>

#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "common/tool_files.h"
#include "level/level_file.h"
#include "math/angle_tables.h"
#include "murov_level/level_tool.h"
#include "murov_level/level_words.h"
#include "murov_preview/image_files.h"
#include "murov_preview/preview_scene.h"
#include "murov_texpack/texpack_tool.h"
#include "preview_host/preview_host.h"
#include "usage/murov_preview.h"

namespace {

constexpr const char* USAGE = MUROV_PREVIEW_USAGE;

// The timeout text in host_failure says 10 seconds, so the two must change together.
constexpr uint32_t RENDER_WAIT_MS = 10000;
constexpr uint32_t QUIT_WAIT_MS = 5000;
// One byte of the field is kept back; the message in parse_options spells the limit out as 95.
constexpr uint32_t SUBTITLE_MAX_BYTES = PREVIEW_SUBTITLE_BYTES - 1;

// The has_ flags tell a given option from a default, since 0 is a valid fade level and an empty
// subtitle can be typed. level, output and textures have no flag: an empty string means not given.
struct Options {
  std::string level;
  std::string output;
  std::string textures;
  std::string server;
  bool has_camera = false;
  uint32_t camera[3] = {};
  uint32_t light_frame = 1;
  bool overlay = false;
  bool has_subtitle = false;
  std::string subtitle;  // Windows-1251 bytes
  bool has_fade = false;
  uint32_t fade = 0;
};

// Takes decimal digits only, so signs, spaces and empty text are refused. Ten digits at most keep
// the 64-bit sum from overflowing, and the range check then refuses values such as 4294967296.
// value is left alone on failure.
bool parse_u32(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// Splits at the first two commas and takes the rest as the angle. For "160,200,90" the commas are
// at 3 and 7, so the pieces start at 0, 4 and 8. camera may be partly filled when this returns
// false.
bool parse_camera(const std::string& text, uint32_t (&camera)[3], std::string& error) {
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = i < 2 ? text.find(',', start) : text.size();
    // A missing comma gives npos and fails here; an extra one ends up inside the third piece,
    // where parse_u32 refuses it.
    if (comma == std::string::npos || !parse_u32(text.substr(start, comma - start), camera[i]) ||
        (i == 2 && comma != text.size())) {
      error = "--camera needs X,Y,ANGLE as three whole numbers, not '" + text + "'";
      return false;
    }
    start = comma + 1;
  }
  if (camera[0] >= 2048 || camera[1] >= 2048) {
    error = "--camera: X and Y must be below 2048 (map units), not '" + text + "'";
    return false;
  }
  // ANGLE_MASK is the highest angle step, so the check refuses a larger angle instead of wrapping
  // it.
  if (camera[2] > static_cast<uint32_t>(ANGLE_MASK)) {
    error = "--camera: ANGLE must be 0..511, not '" + text + "'";
    return false;
  }
  return true;
}

// Only text is folded to lower case, so suffix must be given in lower case: "A.PNG" ends with
// ".png".
bool ends_with(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[text.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    if (c != suffix[i]) return false;
  }
  return true;
}

// Reads the words in order, then checks what is missing or does not go together. A repeated option
// overwrites its earlier value, while a second level file is an error. error must be empty on
// entry, because the result is read from it at the end.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    // Taking a value moves i past it, so the loop does not read that word as an option, even when
    // it begins with a dash. has_value was worked out before the move and still refers to the
    // option's own position.
    auto value = [&](std::string& slot) {
      if (!has_value) {
        error = "missing value after " + arg;
        return false;
      }
      slot = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--camera") {
      if (!value(text) || !parse_camera(text, o.camera, error)) return false;
      o.has_camera = true;
    } else if (arg == "--light-frame") {
      if (!value(text)) return false;
      if (!parse_u32(text, o.light_frame)) {
        error = "--light-frame needs a frame number 0..4294967295, not '" + text + "'";
        return false;
      }
    } else if (arg == "--overlay") {
      o.overlay = true;
    } else if (arg == "--subtitle") {
      if (!value(text)) return false;
      std::string why;
      if (!unquote_bytes(text, o.subtitle, why)) {
        error = "--subtitle: " + why;
        return false;
      }
      // The length is measured on the unquoted bytes, which are what the request carries, not on
      // the text as typed.
      if (o.subtitle.size() > SUBTITLE_MAX_BYTES) {
        error = "--subtitle: " + std::to_string(o.subtitle.size()) + " characters, at most 95 fit";
        return false;
      }
      o.has_subtitle = true;
    } else if (arg == "--fade") {
      if (!value(text)) return false;
      if (!parse_u32(text, o.fade) || o.fade > 16) {
        error = "--fade needs a level 0..16, not '" + text + "'";
        return false;
      }
      o.has_fade = true;
    } else if (arg == "--textures") {
      if (!value(o.textures)) return false;
    } else if (arg == "--server") {
      if (!value(o.server)) return false;
    } else if (arg == "-o") {
      if (!value(o.output)) return false;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else if (o.level.empty()) {
      o.level = arg;
    } else {
      error = "one level file only, not also " + arg;
      return false;
    }
  }
  // The first problem in this chain is the one reported. The camera has no default, so leaving it
  // out is an error, and a subtitle or fade without --overlay is refused rather than ignored.
  if (o.level.empty())
    error = "missing the level file";
  else if (!o.has_camera)
    error = "missing --camera X,Y,ANGLE";
  else if (o.output.empty())
    error = "missing -o OUT.png or -o OUT.bmp";
  else if (!ends_with(o.output, ".png") && !ends_with(o.output, ".bmp"))
    error = "the output " + o.output + " must end in .png or .bmp";
  else if ((o.has_subtitle || o.has_fade) && !o.overlay)
    error = std::string(o.has_subtitle ? "--subtitle" : "--fade") + " needs --overlay";
  return error.empty();
}

// Gives the end of a sentence that render_frame starts with the server's name. It reads
// host.error, so it fits only after a failed render call.
const char* host_failure(const PreviewHost& host) {
  switch (host.error) {
    case PREVIEW_HOST_TIMEOUT:
      return "did not answer within 10 seconds";
    case PREVIEW_HOST_SERVER_ENDED:
      return "ended without a frame";
    default:
      return "could not be asked for a frame";
  }
}

// Asks a server for the frame; true with frame filled.
bool render_frame(const Options& o, const PreviewScene& scene, const uint32_t* texels,
                  uint32_t* frame, std::ostream& err) {
  PreviewHost host;
  // Nothing has been started yet, so this path returns without reaching the close below.
  if (!preview_host_create(host, nullptr)) {
    err << "murov-preview: cannot create the shared memory block for the preview\n";
    return false;
  }
  bool ok = false;
  // The steps run in the order start, write, render, and the first failure skips the rest.
  // Textures are written only when a pack was given.
  if (!preview_host_start(host, o.server.c_str())) {
    err << "murov-preview: cannot start the preview server " << o.server << "\n";
  } else if (!preview_host_write_scene(host, scene) ||
             (texels != nullptr && !preview_host_write_textures(host, texels))) {
    err << "murov-preview: cannot write the request\n";
  } else if (!preview_host_render(host, RENDER_WAIT_MS)) {
    err << "murov-preview: the preview server " << o.server << " " << host_failure(host);
    // An exit code of -1 is treated as no code to report.
    if (host.exit_code != -1) err << " (exit code " << host.exit_code << ")";
    err << "\n";
  } else {
    // The frame is copied out while the host is still open, since it belongs to the host and the
    // close comes below.
    std::memcpy(frame, preview_host_frame(host), PREVIEW_FRAME_BYTES);
    ok = true;
    // A server that gave a frame but quits late or with a non-zero code still fails the run, so no
    // image is written from that frame.
    if (!preview_host_quit(host, QUIT_WAIT_MS) || host.exit_code != 0) {
      err << "murov-preview: the preview server " << o.server << " did not quit cleanly";
      if (host.exit_code != -1) err << " (exit code " << host.exit_code << ")";
      err << "\n";
      ok = false;
    }
  }
  // Each path after a successful create comes through here, whether or not a frame arrived.
  preview_host_close(host);
  return ok;
}

}  // namespace

int run_preview_tool(const std::vector<std::string>& args, const std::string& default_server,
                     std::ostream& out, std::ostream& err) {
  // This scan comes before the parsing, so --help or --version works beside wrong or missing
  // arguments, and even where an option's value would stand.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << USAGE;
      return 0;
    }
    if (arg == "--version") {
      out << tool_version_line("murov-preview");
      return 0;
    }
  }
  Options o;
  // Set before parsing, so that --server replaces it.
  o.server = default_server;
  std::string error;
  if (!parse_options(args, o, error)) {
    err << "murov-preview: " << error << "\n" << USAGE;
    return 1;
  }

  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (!read_file_bytes(o.level, LEVEL_FILE_MAX_SIZE, bytes, size, error)) {
    err << "murov-preview: " << error << "\n";
    return 1;
  }
  // The loader's checks run on the raw bytes before decoding, so a level the game would not load
  // is refused here, although preview_scene_of could leave out its bad records.
  const std::string refusal = loader_refusal(bytes);
  if (!refusal.empty()) {
    err << "murov-preview: " << o.level << ": the loader refuses this level: " << refusal << "\n";
    return 1;
  }
  LevelData level;
  if (!decode_level(bytes.data(), bytes.size(), level, error)) {
    err << "murov-preview: " << o.level << ": " << error << "\n";
    return 1;
  }
  PreviewView view;
  view.x = o.camera[0];
  view.y = o.camera[1];
  view.angle = o.camera[2];
  view.light_frame = o.light_frame;
  view.overlay = o.overlay;
  view.subtitle = o.subtitle;
  view.fade = o.fade;
  const PreviewScene scene = preview_scene_of(level, view);

  // The pack goes over the procedural set, as at the game's start-up; without one the
  // server keeps its own procedural textures.
  const uint32_t* texels = nullptr;
  if (!o.textures.empty()) {
    std::vector<uint8_t> pack;
    uint32_t count = 0;
    const std::string verdict = read_texture_pack(o.textures, pack, count);
    if (!verdict.empty()) {
      err << "murov-preview: " << verdict << "\n";
      return 1;
    }
    build_textures();
    // The pack replaces the first count slots and the others stay procedural: a pack of 3 slots
    // replaces 0 to 2.
    std::memcpy(texture_bank.slots, pack.data() + TEXTURE_PACK_HEADER_BYTES,
                count * TEXTURE_PACK_SLOT_BYTES);
    // This follows both the build and the copy, so the bank is announced as changed only with its
    // final texels.
    texture_bank_changed();
    texels = &texture_bank.slots[0][0];
  }

  // Static storage keeps the 320x240 pixels of four bytes, 307200 bytes, off the stack.
  static uint32_t frame[PREVIEW_FRAME_PIXELS];
  if (!render_frame(o, scene, texels, frame, err)) return 1;
  // parse_options let only .png and .bmp through, so whatever is not .png here is .bmp.
  const bool written = ends_with(o.output, ".png") ? write_png_file(o.output, frame, error)
                                                   : write_bmp_file(o.output, frame, error);
  if (!written) {
    err << "murov-preview: " << error << "\n";
    return 1;
  }
  return 0;
}
