// The preview frame as an image file: PNG through libpng, or the engine's own BMP.
#pragma once

#include <cstdint>
#include <string>

// Writes 320x240 pixels 0x00RRGGBB (top row first) as an 8-bit RGB PNG. False with a
// message when the file cannot be written; no partial file is left then.
bool write_png_file(const std::string& path, const uint32_t* pixels, std::string& error);

// The same as the engine's screenshot bitmap: top-down, 32 bits per pixel.
bool write_bmp_file(const std::string& path, const uint32_t* pixels, std::string& error);
