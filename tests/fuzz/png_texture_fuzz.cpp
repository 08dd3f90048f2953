// The texture pack tool's PNG reading, decode_png_texture, on three kinds of input, chosen
// by the first byte: a PNG signature's first byte, or low bits 0 or 3, and otherwise by
// the low two bits:
//   0  the bytes as the file;
//   1  an image described by the input (colour type, bit depth, interlacing, palette,
//      transparency, colour space chunk, size, row filters, samples), encoded here with
//      zlib alone, so that every texel it must decode to is known;
//   2  the same image, then byte edits of the encoded file with every chunk checksum made
//      right again, so that the edits reach past the checksum tests into the chunks.
// Whatever the bytes, the reader either refuses with the image's name and one of its
// faults, leaving the texels alone, or gives a 128x128 image that the bytes' own header
// announces; an exactly known image gives exactly its texels.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "murov_texpack/png_texture.h"

// The encoder and the model below are the target's own work: keeping them out of the
// coverage instrumentation makes each input several times faster and the coverage the
// fuzzer steers by that of the reader.
#define ORACLE __attribute__((no_sanitize("coverage")))

namespace {

constexpr uint32_t KEY = 0x00FF00FF;
constexpr uint32_t CANARY = 0xDEADBEEF;
constexpr uint32_t SIDE = 128;

void put32be(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>(v >> (8 * k)));
}

uint32_t get32be(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

uint32_t crc_of(const char* data, size_t n) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n)));
}

void chunk(std::string& png, const char* kind, const std::string& data) {
  put32be(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(kind, 4) + data;
  png += body;
  put32be(png, crc_of(body.data(), body.size()));
}

// Rewrites the checksum of every whole chunk after an edit.
ORACLE void fix_checksums(std::string& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint64_t length = get32be(png, at);
    if (at + 12 + length > png.size()) break;
    const uint32_t crc = crc_of(png.data() + at + 4, 4 + length);
    for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<char>(crc >> (8 * (3 - k)));
    at += 12 + length;
  }
}

// A small generator for the samples, seeded by the input.
struct Random {
  uint64_t state;
  ORACLE uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
};

struct Format {
  uint8_t colour_type;
  uint8_t depth;
  uint8_t channels;
};
constexpr Format FORMATS[] = {{0, 1, 1}, {0, 2, 1},  {0, 4, 1},  {0, 8, 1}, {0, 16, 1},
                              {2, 8, 3}, {2, 16, 3}, {3, 1, 1},  {3, 2, 1}, {3, 4, 1},
                              {3, 8, 1}, {4, 8, 2},  {4, 16, 2}, {6, 8, 4}, {6, 16, 4}};

// One image to encode and the texels it must decode to.
struct Image {
  Format format;
  uint32_t width, height;
  bool interlaced;
  std::vector<uint16_t> samples;  // row by row, channel by channel
  std::vector<uint8_t> palette;   // RGB triples
  std::vector<uint8_t> palette_alpha;
  bool has_key_colour = false;  // tRNS of colour types 0 and 2: one colour is transparent
  uint16_t key_colour[3] = {};
  int colour_space = 0;  // 0 none, 1 gAMA of the sRGB curve, 2 sRGB
};

ORACLE uint16_t sample(const Image& im, uint32_t x, uint32_t y, uint32_t c) {
  return im.samples[(static_cast<size_t>(y) * im.width + x) * im.format.channels + c];
}

// A sample as 8 bits: low depths spread over 0..255, 16 bits rounded down to 8.
ORACLE uint32_t to_8_bits(uint32_t v, uint32_t depth) {
  if (depth == 16) return (v * 255 + 32767) / 65535;
  return v * 255 / ((1u << depth) - 1);
}

ORACLE uint32_t expected_texel(const Image& im, uint32_t x, uint32_t y) {
  const uint32_t d = im.format.depth;
  uint32_t r, g, b, alpha = 255;
  switch (im.format.colour_type) {
    case 3: {
      const uint32_t i = sample(im, x, y, 0);
      r = im.palette[3 * i];
      g = im.palette[3 * i + 1];
      b = im.palette[3 * i + 2];
      if (i < im.palette_alpha.size()) alpha = im.palette_alpha[i];
      break;
    }
    case 0:
    case 4:
      r = g = b = to_8_bits(sample(im, x, y, 0), d);
      if (im.format.colour_type == 4) alpha = to_8_bits(sample(im, x, y, 1), d);
      if (im.has_key_colour && sample(im, x, y, 0) == im.key_colour[0]) alpha = 0;
      break;
    default:
      r = to_8_bits(sample(im, x, y, 0), d);
      g = to_8_bits(sample(im, x, y, 1), d);
      b = to_8_bits(sample(im, x, y, 2), d);
      if (im.format.colour_type == 6) alpha = to_8_bits(sample(im, x, y, 3), d);
      if (im.has_key_colour && sample(im, x, y, 0) == im.key_colour[0] &&
          sample(im, x, y, 1) == im.key_colour[1] && sample(im, x, y, 2) == im.key_colour[2]) {
        alpha = 0;
      }
      break;
  }
  return alpha == 0 ? KEY : r << 16 | g << 8 | b;
}

ORACLE uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filtered scanlines of the image: one pass, or the seven passes of interlacing.
ORACLE std::string scanlines(const Image& im, Random& random) {
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  const Pass whole[] = {{0, 0, 1, 1}};
  const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const uint32_t bits = im.format.depth * im.format.channels;
  const uint32_t bpp = bits < 8 ? 1 : bits / 8;
  std::string out;
  for (const Pass& p :
       im.interlaced ? std::vector<Pass>(adam7, adam7 + 7) : std::vector<Pass>(whole, whole + 1)) {
    if (im.width <= p.x0 || im.height <= p.y0) continue;
    const uint32_t w = (im.width - p.x0 + p.dx - 1) / p.dx;
    const uint32_t h = (im.height - p.y0 + p.dy - 1) / p.dy;
    const size_t row_bytes = (static_cast<size_t>(w) * bits + 7) / 8;
    std::vector<uint8_t> previous(row_bytes, 0), row(row_bytes);
    for (uint32_t ry = 0; ry < h; ++ry) {
      std::fill(row.begin(), row.end(), 0);
      size_t bit = 0;
      for (uint32_t rx = 0; rx < w; ++rx) {
        for (uint32_t c = 0; c < im.format.channels; ++c) {
          const uint32_t v = sample(im, p.x0 + rx * p.dx, p.y0 + ry * p.dy, c);
          if (im.format.depth == 16) {
            row[bit / 8] = static_cast<uint8_t>(v >> 8);
            row[bit / 8 + 1] = static_cast<uint8_t>(v);
          } else {
            row[bit / 8] |= static_cast<uint8_t>(v << (8 - im.format.depth - bit % 8));
          }
          bit += im.format.depth;
        }
      }
      const uint8_t filter = static_cast<uint8_t>(random.next() % 5);
      out.push_back(static_cast<char>(filter));
      for (size_t i = 0; i < row_bytes; ++i) {
        const uint8_t left = i >= bpp ? row[i - bpp] : 0;
        const uint8_t up = previous[i];
        const uint8_t corner = i >= bpp ? previous[i - bpp] : 0;
        const uint8_t predicted = filter == 1   ? left
                                  : filter == 2 ? up
                                  : filter == 3 ? static_cast<uint8_t>((left + up) / 2)
                                  : filter == 4 ? paeth(left, up, corner)
                                                : 0;
        out.push_back(static_cast<char>(row[i] - predicted));
      }
      previous = row;
    }
  }
  return out;
}

std::string encode(const Image& im, Random& random, int level, uint32_t idat_parts) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32be(header, im.width);
  put32be(header, im.height);
  header +=
      std::string{static_cast<char>(im.format.depth), static_cast<char>(im.format.colour_type), 0,
                  0, static_cast<char>(im.interlaced ? 1 : 0)};
  chunk(png, "IHDR", header);
  if (im.colour_space == 1) {
    std::string gamma;
    put32be(gamma, 45455);
    chunk(png, "gAMA", gamma);
  } else if (im.colour_space == 2) {
    chunk(png, "sRGB", std::string(1, '\0'));
  }
  if (im.format.colour_type == 3) {
    chunk(png, "PLTE", std::string(im.palette.begin(), im.palette.end()));
    if (!im.palette_alpha.empty()) {
      chunk(png, "tRNS", std::string(im.palette_alpha.begin(), im.palette_alpha.end()));
    }
  } else if (im.has_key_colour) {
    std::string key;
    const uint32_t n = im.format.colour_type == 0 ? 1 : 3;
    for (uint32_t c = 0; c < n; ++c) {
      key.push_back(static_cast<char>(im.key_colour[c] >> 8));
      key.push_back(static_cast<char>(im.key_colour[c]));
    }
    chunk(png, "tRNS", key);
  }
  const std::string raw = scanlines(im, random);
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  FUZZ_CHECK(compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                       reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                       level) == Z_OK,
             "zlib compresses the scanlines");
  packed.resize(packed_size);
  // The compressed stream may be split over several IDAT chunks.
  const size_t part = packed.size() / idat_parts + 1;
  for (size_t at = 0; at < packed.size(); at += part) chunk(png, "IDAT", packed.substr(at, part));
  chunk(png, "IEND", "");
  return png;
}

ORACLE Image describe(const uint8_t* data, size_t size, Random& random) {
  Image im;
  im.format = FORMATS[data[1] % (sizeof FORMATS / sizeof FORMATS[0])];
  const uint8_t flags = data[2];
  im.interlaced = (flags & 1) != 0;
  im.width = im.height = SIDE;
  if ((flags & 0x10) != 0 && size >= 5) {
    im.width = data[3] % 200 + 1;
    im.height = data[4] % 200 + 1;
  }
  im.colour_space = (flags >> 2) & 3;
  if (im.colour_space == 3) im.colour_space = 0;
  // Sixteen-bit samples are read as linear light unless the file says they are sRGB.
  if (im.format.depth == 16 && im.colour_space == 0) im.colour_space = 1;
  const uint32_t max_sample = im.format.depth == 16 ? 0xFFFF : (1u << im.format.depth) - 1;
  uint32_t palette_size = 0;
  if (im.format.colour_type == 3) {
    palette_size = (size >= 6 ? data[5] : 255) % (max_sample + 1) + 1;
    for (uint32_t i = 0; i < 3 * palette_size; ++i)
      im.palette.push_back(static_cast<uint8_t>(random.next()));
    if ((flags & 2) != 0) {
      const uint32_t n = random.next() % palette_size + 1;
      for (uint32_t i = 0; i < n; ++i) {
        // Mostly opaque or clear, now and then between.
        const uint32_t pick = random.next() % 4;
        im.palette_alpha.push_back(pick == 0   ? 0
                                   : pick == 1 ? static_cast<uint8_t>(random.next())
                                               : 255);
      }
    }
  }
  // Samples: runs of one value and noise, with extremes, so keys and edges are common.
  im.samples.resize(static_cast<size_t>(im.width) * im.height * im.format.channels);
  for (size_t i = 0; i < im.samples.size(); ++i) {
    const uint32_t pick = random.next() % 8;
    uint32_t v = pick == 0 ? 0 : pick == 1 ? max_sample : random.next() & max_sample;
    if (im.format.colour_type == 3) v %= palette_size;
    im.samples[i] = static_cast<uint16_t>(v);
  }
  if ((flags & 2) != 0 && (im.format.colour_type == 0 || im.format.colour_type == 2)) {
    im.has_key_colour = true;
    for (uint32_t c = 0; c < 3; ++c)
      im.key_colour[c] = sample(im, 0, 0, c < im.format.channels ? c : 0);
  }
  return im;
}

// The width and height in the IHDR chunk, which must come first: what the reader must
// report, read without the reader.
bool announced_size(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
  if (size < 24 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 ||
      std::memcmp(data + 12, "IHDR", 4) != 0) {
    return false;
  }
  const std::string s(reinterpret_cast<const char*>(data), 24);
  width = get32be(s, 16);
  height = get32be(s, 20);
  return true;
}

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Every promise of the reader for any bytes; returns whether it took them.
bool check_any(const std::string& file, std::vector<uint32_t>& texels) {
  texels.assign(SIDE * SIDE, CANARY);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  std::string error;
  const bool taken = decode_png_texture(bytes, "fuzz.png", texels.data(), error);
  uint32_t width = 0, height = 0;
  const bool has_header = announced_size(bytes.data(), bytes.size(), width, height);
  if (taken) {
    FUZZ_CHECK(has_header && width == SIDE && height == SIDE,
               "a decoded image announces 128x128 in its header");
    FUZZ_CHECK(error.empty(), "a decoded image brings no message");
    // The tool's own encoder writes the texels back as an image that decodes to them.
    std::string again;
    std::string encode_error;
    FUZZ_CHECK(encode_png_texture(texels.data(), again, encode_error), "the texels encode");
    std::vector<uint32_t> round(SIDE * SIDE, CANARY);
    FUZZ_CHECK(decode_png_texture(std::vector<uint8_t>(again.begin(), again.end()), "again.png",
                                  round.data(), encode_error) &&
                   round == texels,
               "the encoded texels decode to themselves");
    return true;
  }
  for (uint32_t t : texels) FUZZ_CHECK(t == CANARY, "a refused image leaves the texels alone");
  const bool not_png = bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0;
  if (not_png) {
    FUZZ_CHECK(error == "fuzz.png: not a PNG image", "a file without the signature is no PNG");
  } else if (starts_with(error, "fuzz.png: the image is ")) {
    FUZZ_CHECK(has_header &&
                   error == "fuzz.png: the image is " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels; a texture must be 128x128" &&
                   (width != SIDE || height != SIDE),
               "a wrong size is the header's size");
  } else if (starts_with(error, "fuzz.png: interlaced images of 16 bits")) {
    FUZZ_CHECK(bytes[24] == 16 && bytes[28] != 0, "only interlaced 16-bit images are refused so");
  } else {
    FUZZ_CHECK(starts_with(error, "fuzz.png: cannot read the PNG image (") && error.back() == ')',
               "any other refusal names the image and says why");
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> texels;
  const int mode = size == 0 || data[0] == 0x89 ? 0 : data[0] & 3;
  if (mode == 0 || mode == 3 || size < 3) {
    check_any(std::string(reinterpret_cast<const char*>(data), size), texels);
    return 0;
  }
  uint64_t seed = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 1099511628211ull;
  Random random{seed | 1};
  const Image im = describe(data, size, random);
  std::string file =
      encode(im, random, data[0] >> 4 & 0x0F ? (data[0] >> 4) % 10 : 6, (data[2] >> 5) + 1);
  if (mode == 2) {
    // Edits: pairs of a position and a value from the input's bytes after the first six.
    for (size_t at = 6; at + 3 <= size; at += 3) {
      const size_t pos = static_cast<size_t>(data[at] | data[at + 1] << 8) % file.size();
      file[pos] = static_cast<char>(data[at + 2]);
    }
    fix_checksums(file);
    check_any(file, texels);
    return 0;
  }
  const bool taken = check_any(file, texels);
  // libpng reads interlaced 16-bit images wrong, so the tool refuses them.
  const bool readable = !(im.format.depth == 16 && im.interlaced);
  FUZZ_CHECK(taken == (im.width == SIDE && im.height == SIDE && readable),
             "an image encoded right is taken exactly when it is 128x128 and readable");
  if (!taken) return 0;
  for (uint32_t y = 0; y < SIDE; ++y) {
    for (uint32_t x = 0; x < SIDE; ++x) {
      FUZZ_CHECK(texels[y * SIDE + x] == expected_texel(im, x, y),
                 "every texel is the image's colour, or the key where it is clear");
    }
  }
  return 0;
}
