// This frame's key state, from a demo when one plays, else from the platform's keyboard.
#include "shell/key_source.h"

#include "platform/platform.h"
#include "shell/demo.h"

KeySnapshot keys_now;

namespace {

// Every key a frame can see: those the game reads and those a demo can hold.
constexpr int32_t POLLED_KEYS[] = {
    0x01, 0x09, 0x10, 0x11, 0x1B, 0x20, 0x25, 0x26, 0x27, 0x28, 0x70, 0x71, 0x72, 0x73, 0x74,
    0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B};

}  // namespace

void capture_keys() {
  if (demo.playing) {
    if (!demo_next_frame(keys_now.down, keys_now.in_front)) {
      keys_now = KeySnapshot{};
    }
  } else {
    for (int32_t vk = '0'; vk <= '9'; ++vk) keys_now.down[vk] = platform_key_down(vk) != 0;
    for (int32_t vk = 'A'; vk <= 'Z'; ++vk) keys_now.down[vk] = platform_key_down(vk) != 0;
    for (int32_t vk : POLLED_KEYS) keys_now.down[vk] = platform_key_down(vk) != 0;
    keys_now.in_front = platform_window_in_front();
  }
  demo_record_frame(keys_now.down, keys_now.in_front);
}

int key_down(int32_t virtual_key) { return keys_now.down[virtual_key & 0xFF]; }

int window_in_front() { return keys_now.in_front; }
