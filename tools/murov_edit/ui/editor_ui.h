// The window's state between frames: the tool, the camera of the 3D view, the grid's zoom
// and pan, the messages, and the open dialogs. Everything about the level itself (and the
// selection) is in the session; the UI only issues its commands. Each panel and each
// dialog is a file of its own, drawing from this state.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "imgui.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/editor_settings.h"
#include "murov_edit/model/frame_clock.h"
#include "murov_edit/model/map_checker.h"
#include "murov_edit/model/scene_timeline.h"
#include "murov_edit/model/window_layout.h"

enum class Tool { PAINT, RECT, FILL, PICK, SELECT, LIGHTMAP, CAMERA };
constexpr int TOOL_COUNT = 7;

// What waits behind a "save changes?" question.
enum class Pending { NONE, NEW, OPEN, QUIT };

enum class Panel { SELECTION, LEVEL, SCENE, TEXTURES, PROBLEMS, LOG };
constexpr int PANEL_COUNT = 6;

struct Message {
  std::string time;  // "14:03:27"
  std::string text;
  bool error = false;
};

// The file dialog: a folder's subfolders and level files, a name, and where it goes.
struct FileDialog {
  bool requested = false;  // opens in the next frame
  bool for_save = false;   // Save As (else Open)
  std::string folder;      // the folder shown
  char name[256] = {};     // the file name typed or clicked
  bool all_files = false;  // the filter: levels (.txt, .dat, an episode's .zip) or every file
};

// The Export episode dialog: the episode's fields, and the problems of the last try.
struct ExportDialog {
  bool requested = false;  // opens, filled from the level, in the next frame
  char out[512] = {};
  char name[128] = {};
  char start[32] = {};
  char author[128] = {};
  char version[32] = {};
  char description[1024] = {};
  std::string problems;
};

struct Ui {
  EditSession session;
  EditorSettings settings;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* view_texture = nullptr;  // the 3D view's frame, 320x240
  SDL_Texture* slot_textures[16] = {};  // the texture slots, for the palette
  uint32_t slot_colours[16] = {};       // each slot's mean colour, for the grid
  uint64_t slot_revision = 0;           // the session's texture revision shown
  bool running = true;
  WindowLayout layout;  // where the parts are this frame

  Tool tool = Tool::PAINT;
  uint8_t paint_code = 1;
  uint32_t lightmap_colour = 0x606060;
  bool spawn_selected = false;  // the spawn, beside the session's selection of things
  Panel panel = Panel::SELECTION;
  int32_t selected_event = -1, selected_text = -1, selected_slot = 0;

  // The grid: the screen position of cell (0, 0)'s corner relative to the map area,
  // and the size of a cell in pixels.
  float cell_px = 20.0f;
  float pan_x = 0.0f, pan_y = 0.0f;
  float map_x = 0, map_y = 0, map_w = 0, map_h = 0;  // the map area on screen
  bool view_fitted = false;                          // zoomed to fit once the area is known
  uint32_t cell_pixels[32 * 32] = {};                // the grid's cells, one pixel each
  SDL_Texture* cells_texture = nullptr;
  SDL_Rect map_clip = {};
  bool stroke = false;  // a paint, a drag or a box is under way
  int32_t rect_from[2] = {-1, -1};
  int32_t hover_cell[2] = {-1, -1};
  // The Select tool's drag: things moved by the pointer, or a box from a corner.
  bool dragging_things = false, boxing = false;
  float drag_from[2] = {0, 0};  // map units where the drag began
  int32_t drag_moved[2] = {0, 0};
  // The cells of the last box (copy and cut take them); -1 for none.
  int32_t cell_box[4] = {-1, -1, -1, -1};

  // The 3D view and what moves in it, paced by real time at the game's frame rate.
  PreviewView view;
  bool view_focus = false;
  bool lights_running = false;
  bool scene_playing = false;
  FrameClock clock;
  SceneTimeline timeline;
  PreviewView scene_view;
  bool frame_valid = false;
  std::string frame_key;         // what the frame shown was drawn for
  float view_x = 0, view_y = 0;  // where the frame is on screen
  uint64_t last_retry_us = 0;

  // Messages: every one with its time in the log; an error also as a dialog.
  std::vector<Message> log;
  std::string error_text;  // the error dialog's text, "" when closed
  bool error_requested = false;
  std::string hover_text;  // what the pointer is over, at the status line's right

  // Dialogs.
  Pending pending = Pending::NONE;
  std::string pending_path;
  bool ask_save = false, ask_invalid = false, ask_autosave = false, show_help = false;
  FileDialog file_dialog;
  char texture_input[512] = {};
  ExportDialog export_dialog;
  std::string autosave_offer;
  uint64_t dirty_since_us = 0;
  int32_t wake = 0;  // frames to draw after something opened a dialog or changed the view

  // Where named controls were drawn last (their centres), for tests and the screenshots.
  std::map<std::string, std::pair<float, float>> spots;
  // Counted for bench/edit_window.sh, written at exit to MUROV_EDIT_STATS.
  uint64_t frames_drawn = 0, round_trips = 0, round_trip_us = 0, uploads = 0;
  std::string layout_file;  // MUROV_EDIT_LAYOUT: where the layout is written for tests
  std::string layout_written;
};

// Notes the centre of the last control drawn under name.
void spot(Ui& ui, const std::string& name);

// A message for the log and the status line; an error opens the error dialog as well.
void say(Ui& ui, const std::string& text, bool error = false);

// One command through the session; a failure is said as an error. True on success.
bool issue(Ui& ui, const std::string& line);
// Several as one undo step named label.
bool issue_lines(Ui& ui, const std::string& label, const std::vector<std::string>& lines);

// The named commands of the shortcut table and the menus ("undo", "save_as", ...).
void run_command(Ui& ui, const std::string& name);
bool command_enabled(Ui& ui, const std::string& name);
// The keys of a named command as the menus show them ("Ctrl+Z").
std::string command_keys(const Ui& ui, const std::string& name);
// A key went down outside a text field: the command of its chord runs, if any.
void handle_key(Ui& ui, const SDL_KeyboardEvent& key);

// The parts of the window, each drawn in its box of ui.layout.
void draw_menu(Ui& ui);
void draw_tools(Ui& ui);
void draw_map(Ui& ui);
void draw_cells(Ui& ui);  // the grid's cells with SDL, under the controls Dear ImGui draws
void draw_view(Ui& ui);
void draw_panels(Ui& ui);
void draw_status(Ui& ui);
void draw_selection_panel(Ui& ui);
void draw_level_panel(Ui& ui);
void draw_scene_panel(Ui& ui);
void draw_textures_panel(Ui& ui);
void draw_problems_panel(Ui& ui);
void draw_log_panel(Ui& ui);
void draw_dialogs(Ui& ui);
void draw_file_dialog(Ui& ui);
void draw_unsaved_dialog(Ui& ui);
void draw_invalid_dialog(Ui& ui);
void draw_autosave_dialog(Ui& ui);
void draw_error_dialog(Ui& ui);
void draw_help_dialog(Ui& ui);
void draw_export_dialog(Ui& ui);

// The file actions, each asking first when changes would be lost.
void request_new(Ui& ui);
void request_open(Ui& ui, const std::string& path);
void request_quit(Ui& ui);
void open_file_dialog(Ui& ui, bool for_save);
void new_now(Ui& ui);
void open_now(Ui& ui, const std::string& path);
void save_now(Ui& ui, const std::string& path, bool allow_invalid);
void save_or_ask(Ui& ui);

// The grid's view: whole map in the area, centred on a cell, the 3D camera on the spawn.
void zoom_to_fit(Ui& ui);
void centre_on(Ui& ui, int32_t column, int32_t row);
void go_to_selection(Ui& ui);
void reset_camera(Ui& ui);
void select_finding(Ui& ui, const Finding& f);
// A cell in front of the 3D camera, where new things appear in the 3D view.
void cell_in_front(const Ui& ui, int32_t& column, int32_t& row);

// Starts the game on the level as it stands at the 3D camera's cell and angle, in its
// own window. False with the reason said.
bool play_from_here(Ui& ui);
// Reaps the games that have ended; at exit also removes their folder when none runs.
void reap_games(bool at_exit);
// Removes the play folders that editors no longer running left behind.
void remove_stale_play_folders();

// A record as the statement that adds it again, for duplicating.
std::string entity_line_text(const LevelData& level, int32_t index);
std::string light_line_text(const LevelData& level, int32_t index);

// A tooltip for the last item drawn, when the pointer rests on it.
void tip(const char* text);

// Begins the window of a part of the layout: in its box, without a title, fixed (End it).
void begin_part(const char* name, const Box& box, ImGuiWindowFlags extra = 0);
// Opens the modal dialog title in the frame after it was requested (the request cleared),
// centred in the window, of size (0, 0 for its contents'); true while it is open, then
// EndPopup it.
bool begin_dialog(const char* title, bool& requested, ImGuiWindowFlags flags,
                  ImVec2 size = ImVec2(0, 0));
