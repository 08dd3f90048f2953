// Bitmap files: pixels 0x00RRGGBB, top row first, written as a top-down 32-bit BMP whose
// pixel data is the pixels exactly as they lie in memory. Screenshots and the tools'
// frames use the same writer.
#pragma once

#include <cstdint>

// Writes width x height pixels to path. 1 when the whole file was written; 0 otherwise
// (what was written of it stays).
int write_bitmap_file(const char* path, const uint32_t* pixels, int32_t width, int32_t height);
