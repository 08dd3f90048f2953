// PNG decoding and encoding of texture slots through libpng's simplified API, which
// reports errors through the image structure instead of a long jump.
#include "murov_texpack/png_texture.h"

#include <png.h>

bool decode_png_texture(const std::vector<uint8_t>& png, const std::string& name, uint32_t* texels,
                        std::string& error) {
  if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
    error = name + ": not a PNG image";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = name + ": cannot read the PNG image (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  if (image.width != TEXTURE_SIZE || image.height != TEXTURE_SIZE) {
    error = name + ": the image is " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " pixels; a texture must be 128x128";
    png_image_free(&image);
    return false;
  }
  // libpng's simplified reader gives wrong pixels for interlaced images of 16 bits per
  // channel when it brings them down to 8 bits, so those are refused, not read wrong. The
  // reader has checked that the header chunk comes first: byte 24 is the bit depth, byte
  // 28 the interlace method.
  if (png.size() > 28 && png[24] == 16 && png[28] != 0) {
    error = name +
            ": interlaced images of 16 bits per channel cannot be read; save it "
            "without interlacing or with 8 bits per channel";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = name + ": cannot read the PNG image (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
    const uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
    texels[i] = p[3] == 0
                    ? TEXTURE_TRANSPARENT_KEY
                    : static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return true;
}

bool encode_png_texture(const uint32_t* texels, std::string& png, std::string& error) {
  std::vector<uint8_t> rgba(static_cast<size_t>(TEXTURE_TEXELS) * 4);
  for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
    const uint32_t t = texels[i];
    uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
    p[0] = static_cast<uint8_t>(t >> 16);
    p[1] = static_cast<uint8_t>(t >> 8);
    p[2] = static_cast<uint8_t>(t);
    p[3] = t == TEXTURE_TRANSPARENT_KEY ? 0 : 255;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = TEXTURE_SIZE;
  image.height = TEXTURE_SIZE;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    error = std::string("cannot encode a PNG image (") + image.message + ")";
    return false;
  }
  png.assign(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    error = std::string("cannot encode a PNG image (") + image.message + ")";
    return false;
  }
  png.resize(size);
  return true;
}
