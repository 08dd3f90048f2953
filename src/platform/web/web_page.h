// The page's side of the web back end, written in JavaScript (murov_web_library.js): the
// canvas, the keyboard, mouse and pointer-lock events, the Gamepad API, Web Audio, the
// wait that yields to the browser, and the files the page offers as downloads. The C++
// files of web/ call these and nothing else of the browser.
#pragma once

#include <cstdint>

extern "C" {

// Sets up the canvas and the event listeners, titles the page, and hands over the table
// of keys down (256 bytes by Windows virtual-key code; 1 while down, 2 for a press that
// counts for one reading).
void murov_web_open(const char* title, uint8_t* keys);

// Draws width x height RGBA bytes into the canvas.
void murov_web_present(const uint8_t* rgba, int32_t width, int32_t height);

// 1 once the page is going away (closed, reloaded or left).
int32_t murov_web_closing();

// 1 while the page has the keyboard focus and is visible.
int32_t murov_web_focused();

// Pointer lock wanted or not (taken at the next click or key while wanted), and the
// sideways motion of the locked pointer since the last call.
void murov_web_pointer(int32_t wanted);
int32_t murov_web_take_motion();

// The page's canvas fullscreen or not.
void murov_web_fullscreen(int32_t on);

// The standard-layout gamepads, at most max of them: per pad 24 int32, the pressed bit of
// each of the 17 standard buttons, then the four stick axes and the two trigger values
// (-32768..32767 and 0..32767). Returns the number of pads written.
int32_t murov_web_pads(int32_t* out, int32_t max);

// Waits ms milliseconds, giving the browser the thread meanwhile.
void murov_web_sleep(uint32_t ms);

// Web Audio: opens the output (1 when it runs or can run once the page is touched), the
// sample frames queued and not yet played, queueing 48 kHz stereo 16-bit frames, and
// dropping what is queued.
int32_t murov_web_sound_open();
uint32_t murov_web_sound_queued();
void murov_web_sound_queue(const int16_t* frames, uint32_t count);
void murov_web_sound_close();

// The next file written at this path (relative to the current directory) is offered as a
// download once closed.
void murov_web_offer_file(const char* path);
}

constexpr uint32_t WEB_PAD_INTS = 24;
constexpr uint32_t WEB_PAD_STANDARD_BUTTONS = 17;
