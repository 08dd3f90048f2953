// A cheap look at the X connection for the event pump: SDL's pump reads the connection
// (a system call that finds nothing nearly every millisecond the game waits), where one
// poll of the socket tells whether there is anything to read at all.
#pragma once

struct SDL_Window;

// Watches the X connection of window; elsewhere (another video driver) nothing is watched.
void x_events_watch(SDL_Window* window);

// 1 when events may be waiting: Xlib holds some, or the connection has data to read, or
// no X connection is watched. 0 only when the X server has sent nothing since the last pump.
int x_events_waiting();
