// Reading the weapon pictures' pack and drawing one picture into the frame.
#include "hud/weapon_pictures.h"

#include <cstdio>

#include "assets/texture_pack.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"

WeaponPictures weapon_pictures;

int load_weapon_pictures() {
  // Cleared before the read, which writes straight into the texels: after a failed load the status
  // HUD must not draw what is left there.
  weapon_pictures.loaded = 0;
  TexturePackLoad outcome;
  const int read = read_texture_pack_file(WEAPON_PICTURES_PATH, weapon_pictures.texels,
                                          WEAPON_PICTURE_COUNT, &outcome);
  // A read can succeed with another number of slots, so the count is checked as well.
  if (read && outcome.result.count == WEAPON_PICTURE_COUNT) {
    weapon_pictures.loaded = 1;
    return 1;
  }
  // A missing pack is not reported; only one that is there and was refused gets a line.
  if (outcome.present) {
    char host[300];
    // If the path cannot be resolved, the message still gets a terminated, empty string.
    if (!host_path(WEAPON_PICTURES_PATH, host, sizeof host)) host[0] = 0;
    char line[600];
    std::snprintf(line, sizeof line,
                  "murov: the weapon pictures %s are refused: %s; the weapons are drawn plain",
                  host,
                  read ? "they must be 6 slots" : texture_pack_check_text(outcome.result.check));
    platform_print_error(line);
  }
  return 0;
}

void draw_weapon_picture(int32_t weapon, bool attacking, int32_t x, int32_t dy) {
  int32_t slot = weapon == 0   ? WEAPON_PICTURE_KNIFE
                 : weapon == 2 ? WEAPON_PICTURE_SHOTGUN
                               : WEAPON_PICTURE_PISTOL;
  // Works because each attack picture directly follows its idle one in WeaponPicture.
  if (attacking) slot += 1;
  const uint32_t* texels = weapon_pictures.texels[slot];
  const int32_t left = x - TEXTURE_SIZE / 2;
  // With a 240-row frame and 128-row pictures top is 112 + dy, so the knife's thrust of -12 starts
  // at row 100.
  const int32_t top = FB_HEIGHT - TEXTURE_SIZE + dy;
  for (int32_t v = 0; v < TEXTURE_SIZE; ++v) {
    const int32_t y = top + v;
    // A recoil of 4 pushes the picture's last 4 rows below the frame; they are skipped here.
    if (y < 0 || y >= FB_HEIGHT) continue;
    uint32_t* row = frame_buffer + y * FB_WIDTH;
    const uint32_t* line = texels + texel_index(0, v);
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
      const int32_t column = left + u;
      if (column < 0 || column >= FB_WIDTH || line[u] == TEXTURE_TRANSPARENT_KEY) continue;
      row[column] = line[u] & 0xFFFFFF;
    }
  }
}
