// One texture slot as a PNG image and back: 128x128 pixels, the transparent key as a
// pixel of alpha 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/texture_bank.h"

// Decodes PNG bytes (any colour type libpng reads; RGB and RGBA are the usual) into the
// 16384 texels of one slot: a pixel of alpha 0 becomes TEXTURE_TRANSPARENT_KEY, every
// other pixel its colour 0x00RRGGBB (alpha ignored). False with a message naming `name`
// when the bytes are not a PNG, cannot be decoded or are not 128x128.
bool decode_png_texture(const std::vector<uint8_t>& png, const std::string& name, uint32_t* texels,
                        std::string& error);

// Encodes one slot's texels as an RGBA PNG: the transparent key as (255, 0, 255, 0),
// every other texel opaque with its low 24 bits. False with a message on failure.
bool encode_png_texture(const uint32_t* texels, std::string& png, std::string& error);
