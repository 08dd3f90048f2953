// save_screenshot: the frame buffer as "screenshot.bmp"; save_frame_bmp to any path.
#include "assets/bitmap_file.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"

int save_frame_bmp(const char* path) {
  return write_bitmap_file(path, frame_buffer, FB_WIDTH, FB_HEIGHT);
}

// The game goes on whether the screenshot could be written or not. An installed game puts
// it into the user's data directory.
void save_screenshot() {
  constexpr const char* NAME = "screenshot.bmp";
  char path[PLATFORM_DIR_SIZE];
  save_frame_bmp(platform_user_file_path(NAME, path, sizeof path, 1) ? path : NAME);
}
