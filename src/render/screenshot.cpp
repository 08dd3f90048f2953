// save_screenshot: the frame buffer as "screenshot.bmp"; save_frame_bmp to any path.
#include "assets/bitmap_file.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"

int save_frame_bmp(const char* path) {
  return write_bitmap_file(path, frame_buffer, FB_WIDTH, FB_HEIGHT);
}

const char* screenshot_path(char* out, uint32_t size) {
  constexpr const char* NAME = "screenshot.bmp";
  return platform_user_file_path(NAME, out, size, 1) ? out : NAME;
}

// The game goes on whether the screenshot could be written or not.
int save_screenshot() {
  char path[PLATFORM_DIR_SIZE];
  return save_frame_bmp(screenshot_path(path, sizeof path));
}
