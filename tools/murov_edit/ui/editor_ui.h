// The window's state between frames: what is selected, the tool, the camera of the 3D
// view, the grid's zoom and pan, and the open dialogs. Everything about the level itself
// is in the session; the UI only issues its commands.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/map_checker.h"
#include "murov_edit/model/scene_timeline.h"
#include "murov_edit/ui/export_dialog.h"

enum class Tool { PAINT, RECT, FILL, PICK, SELECT, LIGHTMAP, CAMERA };

enum class Selected { NONE, ENTITY, PORTAL, LIGHT, SPAWN };

// What waits behind a "save changes?" question.
enum class Pending { NONE, NEW, OPEN, QUIT, OPEN_RECENT };

struct Ui {
  EditSession session;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* view_texture = nullptr;  // the 3D view's frame, 320x240
  SDL_Texture* slot_textures[16] = {};  // the texture slots, for the palette
  uint32_t slot_colours[16] = {};       // each slot's mean colour, for the grid
  uint64_t slot_revision = 0;           // the session's texture revision shown
  bool running = true;

  Tool tool = Tool::PAINT;
  uint8_t paint_code = 1;
  uint32_t lightmap_colour = 0x606060;
  Selected selected = Selected::NONE;
  int32_t selected_index = -1;
  int32_t panel = 0;  // inspector, level, scene, textures, problems
  int32_t selected_event = -1, selected_text = -1, selected_slot = 0;

  // The grid: the screen position of cell (0, 0)'s corner relative to the map area,
  // and the size of a cell in pixels.
  float cell_px = 20.0f;
  float pan_x = 0.0f, pan_y = 0.0f;
  float map_x = 0, map_y = 0, map_w = 0, map_h = 0;  // the map area on screen
  uint32_t cell_pixels[32 * 32] = {};                // the grid's cells, one pixel each
  SDL_Texture* cells_texture = nullptr;
  SDL_Rect map_clip = {};
  bool stroke = false;  // a paint or drag is under way
  int32_t rect_from[2] = {-1, -1};
  int32_t hover_cell[2] = {-1, -1};

  // The 3D view.
  PreviewView view;
  bool view_focus = false;
  bool lights_running = false;
  bool scene_playing = false;
  SceneTimeline timeline;
  PreviewView scene_view;
  bool frame_valid = false;
  std::string frame_key;         // what the frame shown was drawn for
  float view_x = 0, view_y = 0;  // where the 3D view is on screen (2x scale)
  uint64_t last_retry_us = 0;

  // Checks, redone when the level changes.
  uint64_t checked_revision = 0;
  std::vector<Finding> findings;

  // Dialogs and the status line.
  Pending pending = Pending::NONE;
  std::string pending_path;
  bool ask_save = false, ask_path = false, ask_invalid = false, ask_autosave = false;
  bool path_for_save = false;  // the path dialog saves (else opens)
  char path_input[512] = {};
  char texture_input[512] = {};
  ExportDialog export_dialog;
  std::string autosave_offer;
  std::string status;
  std::vector<std::string> recent;
  uint64_t dirty_since_us = 0;
  // Where named controls were drawn last (their centres), for tests and the screenshots.
  std::map<std::string, std::pair<float, float>> spots;
  // Counted for bench/edit_window.sh, written at exit to MUROV_EDIT_STATS.
  uint64_t frames_drawn = 0, round_trips = 0, round_trip_us = 0, uploads = 0;
  std::string layout_file;  // MUROV_EDIT_LAYOUT: where the layout is written for tests
  std::string layout_written;
};

// Notes the centre of the last control drawn under name.
void spot(Ui& ui, const std::string& name);

// One command through the session; a failure goes to the status line. True on success.
bool issue(Ui& ui, const std::string& line);

void draw_map(Ui& ui);
// Fills the grid's cells with SDL, under the controls Dear ImGui draws.
void draw_cells(Ui& ui);
void draw_tools(Ui& ui);
void draw_panels(Ui& ui);
void draw_dialogs(Ui& ui);
void draw_menu(Ui& ui);

// The file actions, each asking first when changes would be lost.
void request_new(Ui& ui);
void request_open(Ui& ui, const std::string& path);
void request_quit(Ui& ui);
void open_now(Ui& ui, const std::string& path);
void save_now(Ui& ui, const std::string& path, bool allow_invalid);
void centre_on(Ui& ui, int32_t column, int32_t row);
void select_finding(Ui& ui, const Finding& f);

// Starts the game on the level as it stands at the 3D camera's cell and angle, in its
// own window. False with the reason in ui.status.
bool play_from_here(Ui& ui);
// Reaps the games that have ended; at exit also removes their folder when none runs.
void reap_games(bool at_exit);

// A record as the statement that adds it again, for duplicating.
std::string entity_line_text(const LevelData& level, int32_t index);
std::string light_line_text(const LevelData& level, int32_t index);

// The editor's data directory (recent files, autosaves of new levels).
std::string editor_data_dir();
void remember_recent(Ui& ui, const std::string& path);
