// Zip files written byte by byte for tests, apart from libzip: every header field the test
// names is written as given, so a file can say what its data is not (a size that lies, a
// link, a name that leaves the folder). Deflated data comes from zlib with the raw stream
// a zip holds; a long run of zeros is made from one flushed megabyte repeated, so a bomb of
// a gigabyte unpacked costs a megabyte and no time.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;
  std::string data;              // as stored (deflated when method is 8)
  uint32_t size = 0;             // the unpacked size the headers give
  uint32_t crc = 0;              // the CRC-32 the headers give
  uint16_t method = 0;           // 0 stored, 8 deflated
  uint32_t unix_mode = 0100644;  // the external attributes' Unix mode
};

inline uint32_t zip_crc(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A file stored as it is, its headers telling the truth.
inline ZipEntry stored_entry(const std::string& name, const std::string& bytes) {
  return ZipEntry{name, bytes, static_cast<uint32_t>(bytes.size()), zip_crc(bytes), 0, 0100644};
}

// Raw deflate of bytes; with flush Z_FULL_FLUSH the stream stays open, so pieces made alike
// can follow each other, and a final empty block (deflate_end()) closes them.
inline std::string deflate_raw(const std::string& bytes, int flush = Z_FINISH) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, bytes.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

inline std::string deflate_end() { return std::string("\x03\x00", 2); }

inline ZipEntry deflated_entry(const std::string& name, const std::string& bytes) {
  return ZipEntry{
      name, deflate_raw(bytes), static_cast<uint32_t>(bytes.size()), zip_crc(bytes), 8, 0100644};
}

// megabytes MB of zeros, deflated; the headers give size and crc as the caller says.
inline ZipEntry zeros_entry(const std::string& name, uint32_t megabytes, uint32_t size,
                            uint32_t crc) {
  const std::string piece = deflate_raw(std::string(1u << 20, '\0'), Z_FULL_FLUSH);
  std::string data;
  data.reserve(piece.size() * megabytes + 2);
  for (uint32_t i = 0; i < megabytes; ++i) data += piece;
  data += deflate_end();
  return ZipEntry{name, data, size, crc, 8, 0100644};
}

inline std::string zip_file(const std::vector<ZipEntry>& entries) {
  std::string out;
  std::string central;
  auto u16 = [](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  for (const ZipEntry& e : entries) {
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t date = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, 0x0800);  // names in UTF-8
    u16(out, e.method);
    u16(out, 0);
    u16(out, date);
    u32(out, e.crc);
    u32(out, static_cast<uint32_t>(e.data.size()));
    u32(out, e.size);
    u16(out, static_cast<uint32_t>(e.name.size()));
    u16(out, 0);
    out += e.name;
    out += e.data;
    u32(central, 0x02014b50);
    u16(central, (3 << 8) | 20);  // made on Unix
    u16(central, 20);
    u16(central, 0x0800);
    u16(central, e.method);
    u16(central, 0);
    u16(central, date);
    u32(central, e.crc);
    u32(central, static_cast<uint32_t>(e.data.size()));
    u32(central, e.size);
    u16(central, static_cast<uint32_t>(e.name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, e.unix_mode << 16);
    u32(central, offset);
    central += e.name;
  }
  const uint32_t central_at = static_cast<uint32_t>(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, static_cast<uint32_t>(entries.size()));
  u16(out, static_cast<uint32_t>(entries.size()));
  u32(out, static_cast<uint32_t>(central.size()));
  u32(out, central_at);
  u16(out, 0);
  return out;
}
