// The engine's only view of the host: window and presentation, messages, keys, ticks,
// sleep, files, sound and the command line. Two back ends sit behind it: a windowed one with
// a real window and sound (SDL2 on Linux, Win32 on Windows), and a headless one with a
// virtual clock, no window and no sound device, the same on every host.
#pragma once

#include <cstdint>

// --- Back end selection and process ----------------------------------------------------

// Chooses the headless back end (no window, no sound, virtual clock). Call before anything
// else; the default is the windowed back end.
void platform_use_headless(int headless);
int platform_is_headless();

// Installs the windowed back end (the SDL2 or Win32 window, keys, controllers, mouse and
// sound output), which lives in a library of its own that only the game links. Until then
// a program opens no window and sounds nothing, as the tools do. The game's start-up calls
// it; calling it again changes nothing.
void platform_use_window_back_end();

// Keeps argc/argv for platform_command_line(). Called once by main.
void platform_set_args(int argc, char** argv);

// The whole command line as one string, program path first: every argument that holds a
// space or a tab is wrapped in double quotes, the others stand as they are, one space apart.
// On Windows, for main's own arguments, it is the line the system holds, quoting unchanged.
const char* platform_command_line();

// Appends one argument to a command line being built in out (size bytes, *at characters
// used so far) as platform_command_line() writes it, after a space unless it is the first.
// Stops at size - 1 characters; out stays zero-terminated.
void platform_append_arg(char* out, uint32_t size, uint32_t* at, const char* arg, int first);

// Prints one line to standard output or standard error (tools and diagnostics only).
void platform_print(const char* text);
void platform_print_error(const char* text);

// Real time in microseconds from an arbitrary start; for the timedemo report only.
uint64_t platform_real_time_us();

// --- Window, messages and presentation -------------------------------------------------

// Opens the game window with a client area of client_w x client_h at the outer position
// (x, y), or where a screen shows it when (x, y) lies on none. Returns 1 on success, 0
// when there is no display or the window cannot be made. The headless back end opens
// nothing and returns 1. The user may resize the window, and Alt+Enter switches it to a
// window over the whole screen and back; neither reaches the game as a key nor changes
// what it draws (see platform_present).
int platform_open_window(const char* title, int x, int y, int client_w, int client_h);

// The game window's first place as the settings give it, which the back end fits to the
// screens (platform/window_fit.h): a size or a position that was not saved is a default
// that gives way to a screen too small for it, and a saved position that lies on no screen
// any more (a monitor unplugged) is not taken.
struct PlatformWindowRequest {
  int32_t x = 100;  // the outer position
  int32_t y = 50;
  int32_t client_w = 1280;
  int32_t client_h = 960;
  int32_t position_saved = 0;  // 1: the user's own position, 0: the default
  int32_t size_saved = 0;      // 1: the user's own size, 0: the default
  int32_t picture_w = 320;     // the picture whose whole multiples a fitted size takes
  int32_t picture_h = 240;
};

// Opens the game window at the request fitted to the screens, as platform_open_window.
int platform_open_game_window(const char* title, const PlatformWindowRequest& request);

// Lets go of the presentation surface at exit. The window itself goes with the process.
void platform_release_window();

enum PlatformMessage : int32_t {
  PLATFORM_MSG_NONE = 0,
  PLATFORM_MSG_DESTROY = 1,  // the user closed the window
  PLATFORM_MSG_QUIT = 2,     // a quit message posted with platform_post_quit
  PLATFORM_MSG_OTHER = 3,    // anything else; the shell only dispatches it
};

// Takes one waiting message without blocking. Returns 1 and sets *message when one was
// waiting, 0 when the queue is empty.
int platform_peek_message(int32_t* message);

// Queues a quit message that a later platform_peek_message returns.
void platform_post_quit(int32_t exit_code);

// Shows a top-down 32-bit 0x00RRGGBB image of width x height pixels, nearest neighbour.
// dest_w x dest_h is its size in a client area of the size the window was opened with
// (there the picture fills it from the top-left corner). Both windowed back ends fit the
// picture to the client area's real size: centred, at the largest whole multiple that
// fits, shrunk to fit when the area is smaller than the picture, and black around it.
void platform_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h);

// --- Keys -------------------------------------------------------------------------------

// 1 while the key with this Windows virtual-key code is down. 0x01 is the left mouse
// button. SDL reads the physical key position (letters follow the US layout whatever
// layout is active); Windows reads the virtual key of the active layout.
int platform_key_down(int32_t virtual_key);

// 1 while the game window has the keyboard focus; the headless back end is always in front.
int platform_window_in_front();

// --- Game controllers -------------------------------------------------------------------
// Every controller SDL's game-controller API knows (XInput's on Windows, read as SDL reads
// the same controller), plugged in before the window opened or while the game runs, taken
// together: a button counts as down when it is down on any of them, and each axis reads as
// the controller that pushes it farthest. Buttons and axes are named by their place on a
// standard controller. The headless back end has no controllers.

enum PlatformPadButton : uint32_t {
  PAD_BUTTON_A = 0,
  PAD_BUTTON_B,
  PAD_BUTTON_X,
  PAD_BUTTON_Y,
  PAD_BUTTON_BACK,
  PAD_BUTTON_GUIDE,
  PAD_BUTTON_START,
  PAD_BUTTON_LEFT_STICK,
  PAD_BUTTON_RIGHT_STICK,
  PAD_BUTTON_LEFT_SHOULDER,
  PAD_BUTTON_RIGHT_SHOULDER,
  PAD_BUTTON_DPAD_UP,
  PAD_BUTTON_DPAD_DOWN,
  PAD_BUTTON_DPAD_LEFT,
  PAD_BUTTON_DPAD_RIGHT,
  PAD_BUTTON_COUNT
};

enum PlatformPadAxis : uint32_t {
  PAD_AXIS_LEFT_X = 0,  // sticks -32768..32767, negative to the left and up
  PAD_AXIS_LEFT_Y,
  PAD_AXIS_RIGHT_X,
  PAD_AXIS_RIGHT_Y,
  PAD_AXIS_LEFT_TRIGGER,  // triggers 0 (released) .. 32767
  PAD_AXIS_RIGHT_TRIGGER,
  PAD_AXIS_COUNT
};

struct PlatformPadState {
  int32_t pads;                  // controllers attached
  uint32_t buttons;              // bit b: PlatformPadButton b is down
  int32_t axes[PAD_AXIS_COUNT];  // by PlatformPadAxis
};

// The controllers' state as of the last message pump.
void platform_pad_state(PlatformPadState* out);

// --- Mouse turning ----------------------------------------------------------------------

// Captures the mouse (relative motion: the pointer hidden and held in the window) or lets
// it go; only a change of the request does anything. The headless back end never captures.
void platform_capture_mouse(int on);

// The horizontal mouse motion since the last call while the mouse is captured, in
// pixels, positive to the right; 0 while it is not captured.
int32_t platform_take_mouse_motion();

// --- Window place -----------------------------------------------------------------------

struct PlatformWindowPlace {
  int32_t x;  // the window's place and client size when not fullscreen, in the
  int32_t y;  // terms platform_open_window takes them
  int32_t w;
  int32_t h;
  int32_t fullscreen;  // 1 while fullscreen
};

// Where the game window is now; 0 when there is none (headless, or before it opened).
int platform_window_place(PlatformWindowPlace* out);

// Fullscreen on or off, as Alt+Enter switches it: desktop fullscreen with SDL, a window
// without a frame over its monitor on Windows.
void platform_set_fullscreen(int on);

// --- Time -------------------------------------------------------------------------------

// Millisecond tick counter; wraps at 32 bits.
uint32_t platform_ticks();

// Moves the tick counter so that it reads `ticks` now (tests of wrap-around).
void platform_set_ticks(uint32_t ticks);

// Waits about ms milliseconds. The headless back end only advances its virtual clock.
void platform_sleep(uint32_t ms);

// Timer resolution requests: on Windows the system timer's resolution for the run; on
// other hosts they have no meaning and only keep the order.
void platform_time_begin_period(uint32_t ms);
void platform_time_end_period(uint32_t ms);

// --- Files ------------------------------------------------------------------------------
// Paths are the engine's own, with '\' as separator; the back end maps them to the host.

constexpr int32_t PLATFORM_NO_FILE = -1;

// Opens an existing file for reading; returns a handle or PLATFORM_NO_FILE.
int32_t platform_file_open_read(const char* path);

// Creates or truncates a file for writing; returns a handle or PLATFORM_NO_FILE.
int32_t platform_file_create_write(const char* path);

// Reads up to n bytes; *got receives how many arrived. Returns 1 unless the read failed.
int platform_file_read(int32_t file, void* buffer, uint32_t n, uint32_t* got);

// Writes n bytes; returns 1 when all of them were written.
int platform_file_write(int32_t file, const void* data, uint32_t n);

// Size in bytes, or 0xFFFFFFFF when it cannot be had.
uint32_t platform_file_size(int32_t file);

void platform_file_close(int32_t file);

// Puts the file at from in the place of the file at to in one step, so a reader finds the
// old file or the new one and never a part of either. Returns 1 on success.
int platform_file_rename(const char* from, const char* to);

// Removes a file; 1 when it is gone.
int platform_file_remove(const char* path);

// Creates the directory at path and every missing one above it. Returns 1 when the
// directory exists afterwards.
int platform_make_directories(const char* path);

// --- A mounted source for the assets folder --------------------------------------------
// An episode (a folder or a zip file) is read whole into memory at start-up and mounted in
// place of the assets folder: from then on every relative engine path into it
// ("assets\NAME" or "assets/NAME", the folder's name in any case) opens the mounted file
// called NAME ('\' read as '/', letter case exact), and a name the table does not hold is
// a missing file. So the level loader, the texture pack, the scene sounds and anything
// else that reads the assets folder see the episode's files without knowing where they
// come from. Mounted files are read only: a write into the assets folder fails.

struct PlatformMountedFile {
  const char* name;  // relative, '/' between folders: "level2.dat", "sounds/hum.wav"
  const uint8_t* data;
  uint32_t size;
};

// Mounts count files in place of the assets folder; nullptr or 0 files mounts nothing, and
// the assets folder is read from the disk again. The table and the bytes it points at must
// stay as they are while mounted; files still open keep reading the old bytes.
void platform_mount_assets(const PlatformMountedFile* files, uint32_t count);

// 1 while a mount serves the assets folder.
int platform_assets_mounted();

// The game's own file that an assets path names, passing over the mount: while a mount
// serves the assets folder and holds no file of that name, 1 with the host path of the
// file on the disk (in the data directory, made absolute so that the mount does not take
// it) in out; else 0, and the path reads as it stands. For what belongs to the game
// rather than to what is mounted (the game's effects); every other file of the assets
// folder comes from the mount alone.
int platform_shipped_file(const char* path, char* out, uint32_t size);

// --- Directories ------------------------------------------------------------------------

enum PlatformEntryKind : int32_t {
  PLATFORM_ENTRY_MISSING = 0,
  PLATFORM_ENTRY_FILE = 1,       // a regular file
  PLATFORM_ENTRY_DIRECTORY = 2,  // a directory
  PLATFORM_ENTRY_LINK = 3,       // a symbolic link (or, on Windows, any reparse point)
  PLATFORM_ENTRY_OTHER = 4,      // a device, a FIFO, a socket
};

// What lies at a host path, links not followed.
int32_t platform_entry_kind(const char* path);

// Calls each(name, kind, context) for every entry of the directory at path (a host path)
// but "." and "..", in the host's order, until each returns 0. Returns 1 when the
// directory could be read to its end (or each stopped it), 0 when it cannot be opened.
int platform_list_directory(const char* path,
                            int (*each)(const char* name, int32_t kind, void* context),
                            void* context);

// The absolute path of what path names, with every link resolved; 0 when it does not exist
// or the result does not fit in size bytes.
int platform_real_path(const char* path, char* out, uint32_t size);

// --- Where the game's files lie ---------------------------------------------------------
// The shipped data (the assets folder: levels, texture pack, sounds) is read from the
// current directory in a build tree, as the engine paths say. An installed game and an
// unpacked archive read it from their data directory instead, wherever they are started:
// every relative engine path into the assets folder ("assets\..." or "assets/...", the
// folder's name in any case) is then placed in that directory. Nothing else moves.

enum PlatformDataPlace : int32_t {
  PLATFORM_DATA_HERE = 0,       // the current directory: a build tree, or a lone binary
  PLATFORM_DATA_INSTALLED = 1,  // PREFIX/share/games/murov for a program in PREFIX/games/,
                                // or beside a program that has installed.txt beside it
  PLATFORM_DATA_UNPACKED = 2,   // beside the program, which has the file portable.txt beside it
};

// The longest directory the game takes for its program or its data, with the closing NUL.
constexpr uint32_t PLATFORM_DIR_SIZE = 1024;

// Names the file that marks an unpacked archive, beside its programs.
constexpr const char* PLATFORM_UNPACKED_MARK = "portable.txt";

// Names the file that marks a game installed into one directory (the Windows installer's
// Program Files folder), beside its programs: its data lies there, what it writes for the
// player goes to the user's directories, as for a game installed under PREFIX.
constexpr const char* PLATFORM_INSTALLED_MARK = "installed.txt";

// Looks where the running program lies and chooses its data directory: PREFIX/share/games/
// murov when it holds an assets folder, PREFIX being the directory above the program's
// (PREFIX/games), else the program's own directory when installed.txt (installed) or
// portable.txt (unpacked) lies in it, else the current directory. The game calls it once at its
// start; until then (and in the tests, which never call it) engine paths stay relative to the
// current directory. Returns the place chosen.
int32_t platform_find_data_dir();

// The place platform_find_data_dir chose, and its directory: "" for PLATFORM_DATA_HERE
// (the current directory), otherwise a host directory that ends with a separator.
int32_t platform_data_place();
const char* platform_data_dir();

// The directory of the running program's file (links resolved), ending with a separator;
// "" when the host cannot tell.
const char* platform_program_dir();

// Writes path, read from the current directory, as an absolute path into out (size bytes):
// the current directory, a separator and path; an absolute path (a slash or a backslash
// first, or a drive letter and ':') is copied as it stands. The separators of path stay
// as they are, for the file operations to map. Returns 0 when it does not fit or the
// current directory cannot be had.
int platform_absolute_path(const char* path, char* out, uint32_t size);

// --- The user's data directory ----------------------------------------------------------
// Where saves (and an installed game's screenshots and recordings) live: $XDG_DATA_HOME/murov,
// else $HOME/.local/share/murov, on a POSIX host; %APPDATA%\murov on Windows; the current
// directory for a portable run. The settings have a directory of their own on POSIX hosts.

// Makes the current directory the user's data directory (the --portable switch).
void platform_use_portable_data(int portable);

// The user's data directory as a path prefix ending in a separator ("" for the current
// directory), at most size - 1 characters. Returns 0, out empty, when the environment
// names none (no HOME) or the path does not fit. Nothing is created here.
int platform_user_data_dir(char* out, uint32_t size);

// The user's settings directory, the same way: $XDG_CONFIG_HOME/murov (an absolute
// XDG_CONFIG_HOME), else $HOME/.config/murov, on a POSIX host; %APPDATA%\murov on Windows,
// where it is the data directory; the current directory for a portable run.
int platform_user_config_dir(char* out, uint32_t size);

// The path of a file the game writes for the player (a screenshot, a recording) from its
// relative name. An installed game (PLATFORM_DATA_INSTALLED) keeps such files in the user's
// data directory unless the run is portable: then the name is placed there, the directory
// made first when make is 1, and the result is 1. Otherwise (a build tree, an unpacked
// archive, a portable run, an absolute name, or a path that does not fit) the name stays as
// it stands, read from the current directory: the result is 0 and out is left alone.
int platform_user_file_path(const char* name, char* out, uint32_t size, int make);

// --- Sound ------------------------------------------------------------------------------
// The scene channel: one sound at a time, a wave file played asynchronously. The headless
// back end opens no device but reads and checks the file all the same and lets the sound
// "play" for its length on the tick counter, so what a headless run reports is what a real
// one would. The mixer below plays it beside the effects and the music.

constexpr uint32_t PLATFORM_SOUND_FILE_SIZE = 260;  // host paths up to 259 characters

// Stops the sound that plays, then starts the wave file at path (an engine path, mapped
// like every file path), once or, when loop is 1, over and over until stopped. A wave plays
// at its own pitch when it holds uncompressed samples (PCM of 8, 16, 24 or 32 bits, or
// 32-bit floating point), A-law or mu-law, in 1 to 8 channels at any rate; compressed
// encodings do not play (platform/wave_header.h has the whole rule). Returns 1 when it
// started, 0 when the file is missing, unreadable, not such a wave, holds no samples, or
// the output cannot start; then nothing plays and nothing else happens.
int platform_play_sound(const char* path, int loop);

// Stops the sound that plays, if any, and lets go of the output device.
void platform_stop_sound();

// Why the last platform_play_sound returned 0.
enum PlatformSoundFailure : int32_t {
  SOUND_FAILURE_NONE = 0,
  SOUND_FAILURE_PATH = 1,          // the path is empty or too long
  SOUND_FAILURE_OPEN = 2,          // the file is missing or cannot be read
  SOUND_FAILURE_NOT_PLAYABLE = 3,  // not a wave that plays (see platform_play_sound)
  SOUND_FAILURE_OUTPUT = 4,        // the sound output could not start
  SOUND_FAILURE_TOO_LONG = 5,      // larger than the mixer's room for it
  SOUND_FAILURE_NOT_VORBIS = 6,    // not an Ogg Vorbis file that decodes
};
int32_t platform_sound_failure();
// The words for a failure, e.g. "the file is missing or cannot be read".
const char* platform_sound_failure_text(int32_t failure);

// The master volume in percent, 0..100 (values outside are clamped); 100 at start. The
// mixer plays every sound at it from now on, the ones that play included; the state dump
// names it.
void platform_set_volume(int32_t percent);
int32_t platform_volume();

// --- The mixer --------------------------------------------------------------------------
// Every sound goes through one mixer: eight effect channels, the scene channel (the one
// sound of platform_play_sound) and the music channel, mixed in integers into 48,000 Hz
// stereo 16-bit, 768 sample frames to a game frame. Each channel has its own volume and
// pan; the kind's volume (effects, music, scene) and the master volume of platform_set_volume
// scale it as it plays. The windowed back end sends the mix to the sound device (SDL on
// Linux, the Win32 wave output on Windows); headless nothing hears it, but it is mixed all
// the same, frame by frame, and platform_sound_out_open writes it to a wave file.

constexpr uint32_t SOUND_RATE = 48000;
constexpr uint32_t SOUND_FRAME_SAMPLES = 768;  // sample frames of one 16 ms game frame
constexpr int32_t SOUND_EFFECT_CHANNELS = 8;
constexpr int32_t SOUND_SCENE_CHANNEL = 8;
constexpr int32_t SOUND_MUSIC_CHANNEL = 9;
constexpr int32_t SOUND_MAX_EFFECTS = 32;  // wave files the effect bank holds at once

enum PlatformSoundKind : int32_t {
  SOUND_KIND_EFFECTS = 0,
  SOUND_KIND_MUSIC = 1,
  SOUND_KIND_SCENE = 2,
  SOUND_KIND_COUNT = 3,
};

// The volume of a kind of sound in percent, 0..100 (clamped); 100 at start. It scales
// every channel of the kind from now on, the ones that play included.
void platform_set_kind_volume(int32_t kind, int32_t percent);
int32_t platform_kind_volume(int32_t kind);

// Reads the wave file at path whole into the effect bank (any wave platform_play_sound
// plays). Returns its slot, or -1 with platform_sound_failure() saying why (the bank's
// slots or samples used up count as SOUND_FAILURE_TOO_LONG).
int32_t platform_load_effect(const char* path);
// Empties the effect bank; the effects that play stop.
void platform_clear_effects();

// Starts the effect in slot at volume 0..100 and pan -100 (full left) .. 100 (full right)
// on a free effect channel, or, when all eight are busy, on the one whose sound started
// quietest, the oldest of those. Returns the channel, or -1 when the slot holds nothing.
int32_t platform_play_effect(int32_t slot, int32_t volume, int32_t pan);
// Stops every effect that plays.
void platform_stop_effects();

// Starts the Ogg Vorbis file at path on the music channel, looping, decoded as it plays.
// What played there fades out over fade_frames game frames while the new track fades in
// (0: at once). Returns 1, or 0 with platform_sound_failure() saying why; then the music
// that played goes on.
int platform_play_music(const char* path, int32_t fade_frames);
// Fades the music out over fade_frames frames (0: at once).
void platform_stop_music(int32_t fade_frames);
// The host path of the track that plays (relative to the data directory as the engine path
// names it), "" when none.
const char* platform_music_file();

// Holds the effects and the music where they are (the pause menu), or lets them go on.
void platform_pause_game_sound(int paused);
// While on, the music gives way to the scene channel: it fades down and stays silent
// while the scene channel sounds, and comes back after.
void platform_music_gives_way(int on);

// Once per game frame, after everything of the frame has started or stopped its sounds.
// Headless, and windowed without a sound device, it mixes the frame's 768 sample frames
// (into the wave file, when one is open); with a device the device's own pace decides.
void platform_sound_frame();

// Keeps the sound device fed; called by the message pump, so a test that waits on a
// sound calls it too.
void platform_sound_service();

// Stops every channel and lets go of the sound device and every file the mixer reads.
void platform_silence();

// Opens path (an engine path) for the mixed output of a headless run: a wave file of
// 48 kHz stereo 16-bit samples, 768 sample frames per frame from the next frame on. 1 when
// it was created.
int platform_sound_out_open(const char* path);
// Puts the sizes into the wave header and closes the file. Returns 1 when every sample
// reached it, 0 when a write failed (a full disk) or none was open.
int platform_sound_out_close();

struct PlatformSoundStatus {
  // host path of the sound that plays, relative to the data directory when the game has
  // one (as the engine path names it); "" when none
  char file[PLATFORM_SOUND_FILE_SIZE];
  int32_t loop;           // 1 when it loops
  int32_t device_open;    // 1 while an output device plays it (never headless)
  uint64_t bytes_played;  // the file's sample bytes mixed so far, over all loops
};

// What plays on the scene channel now, for the state dump and tests. A one-shot sound
// counts as playing for its length on the tick counter, and with a device until its
// samples have all gone to it as well; a loop until it is stopped or replaced.
void platform_sound_status(PlatformSoundStatus* status);

// --- Shared memory and other processes --------------------------------------------------
// The editor preview's link between two processes: a named block of memory both map, one
// 32-bit word of it used as a flag with atomic access, and the other process started,
// watched or waited for. Handles are small integers; PLATFORM_NO_HANDLE is none.

constexpr int32_t PLATFORM_NO_HANDLE = -1;

// Opens the existing shared-memory object called name for reading and writing, provided it
// holds at least size bytes. Returns a handle, or PLATFORM_NO_HANDLE when the name is
// empty or one the host cannot give an object (on POSIX: it holds a '/'), when no object
// has that name, or when the object is smaller than size. The size is checked before
// anything is used: a mapping that reaches past the object's end would crash on the first
// touch of the missing part. Windows (a named file mapping) knows an object's size only in
// whole pages, so there an object short of size within its last page still opens; every
// byte of such a view is backed.
int32_t platform_shared_open(const char* name, uint32_t size);

// Creates a new shared-memory object of size bytes, zero-filled, that only this user may
// open. PLATFORM_NO_HANDLE when the name is unusable (as above), taken, or the memory
// cannot be had.
int32_t platform_shared_create(const char* name, uint32_t size);

// Maps the first size bytes of an opened object for reading and writing; nullptr when the
// view cannot be made. The view stays valid after platform_shared_close until unmapped.
uint8_t* platform_shared_map(int32_t mapping, uint32_t size);
void platform_shared_unmap(uint8_t* view, uint32_t size);
void platform_shared_close(int32_t mapping);

// A view of another process's object is lost in part when that process cuts the object
// short (POSIX lets it; a Windows section cannot shrink), and the first touch of the lost
// part would crash this process. After this call such a touch ends the process with
// exit_code instead. For a process that serves a block another one owns.
void platform_shared_end_on_lost_view(int32_t exit_code);

// Takes the name away from the object, for its creator when done; processes that have it
// mapped keep their view. Does nothing on hosts where a name ends with its last handle
// (Windows), so there the creator keeps a handle for as long as the name must stay.
void platform_shared_remove(const char* name);

// A 32-bit word of a view (4-byte aligned) read and written by two processes. The exchange
// stores value and returns the old one, with every write this process made before it
// visible to a process that then loads the new value; the load sees every write the other
// process made before the exchange that stored what it reads.
uint32_t platform_atomic_exchange(uint8_t* word, uint32_t value);
uint32_t platform_atomic_load(const uint8_t* word);

// This process's id, as another process passes it to platform_process_open.
uint32_t platform_process_id();

// Opens process pid for waiting on its end; PLATFORM_NO_HANDLE when there is no such
// process or it may not be watched.
int32_t platform_process_open(uint32_t pid);

// 1 once the process has ended, 0 while it runs; never waits. A process that can no
// longer be watched counts as ended.
int platform_process_ended(int32_t process);

// Starts the program at path (a name without '/', and on Windows without '\' or ':', is
// looked for in the PATH, with ".exe" assumed on Windows) with the
// argument list args: args[0] the program's own name, ended by nullptr. The child gets
// no handle of this process. Returns a handle for waiting, or PLATFORM_NO_HANDLE.
int32_t platform_process_start(const char* path, const char* const* args);

// The same, the child started in the directory dir (nullptr: this process's own); the
// level editor starts the game in a folder of its own this way.
int32_t platform_process_start_in(const char* path, const char* const* args, const char* dir);

// Waits up to timeout_ms (0: only looks) for a process started by platform_process_start
// to end. Returns 1 once it has ended, with *exit_code its exit code (128 plus the signal
// number when a signal ended it; 137 on Windows for a process ended by
// platform_process_kill), else 0. After a 1 only platform_process_close is left.
int platform_process_wait(int32_t process, uint32_t timeout_ms, int32_t* exit_code);

// Ends a process started by platform_process_start at once.
void platform_process_kill(int32_t process);

void platform_process_close(int32_t process);

// Ends this process with exit_code.
[[noreturn]] void platform_exit_process(int32_t exit_code);

// Waits about ms milliseconds of real time, in the headless back end too: for waits on
// another process, which runs on the real clock whatever the game's clock does.
void platform_wait_ms(uint32_t ms);

// Lets other runnable threads and processes have the processor for the rest of this slice.
void platform_yield();
