// The editor's window and its loop: SDL2 with its software renderer and Dear ImGui. The
// loop sleeps in SDL's event wait and draws only after input, a new frame of the 3D view,
// or while something runs (the light animation, a scene, a key held in the 3D view), so
// an idle editor costs next to nothing.
#include "murov_edit/ui/editor_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imgui.h"
#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/ui/editor_ui.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int WINDOW_W = 1500, WINDOW_H = 940;
constexpr uint32_t FRAME_WAIT_MS = 250;  // a frame of the 3D view normally takes ~2 ms
constexpr uint32_t IDLE_WAKE_MS = 250;   // the server's health and the autosave clock
constexpr uint64_t AUTOSAVE_AFTER_US = 30000000;
constexpr int32_t WALK_STEP = 8, TURN_STEP = 4;  // map units and angle steps per frame
constexpr uint64_t FRAME_US = 16667;             // 60 frames a second while things move

const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void update_title(Ui& ui) {
  const std::string& path = ui.session.path();
  std::string title = "murov-edit - " + (path.empty() ? std::string("new level") : path);
  if (ui.session.dirty()) title += " *";
  if (title != SDL_GetWindowTitle(ui.window)) SDL_SetWindowTitle(ui.window, title.c_str());
}

void upload_slots(Ui& ui) {
  if (ui.slot_revision == ui.session.texture_revision()) return;
  ui.slot_revision = ui.session.texture_revision();
  for (int s = 0; s < 16; ++s) {
    if (ui.slot_textures[s] == nullptr) {
      ui.slot_textures[s] = SDL_CreateTexture(ui.renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, 128, 128);
    }
    static uint32_t opaque[TEXTURE_SLOT_TEXELS];
    const uint32_t* texels = ui.session.texels() + static_cast<size_t>(s) * TEXTURE_SLOT_TEXELS;
    uint64_t sum[3] = {};
    for (uint32_t i = 0; i < TEXTURE_SLOT_TEXELS; ++i) {
      opaque[i] = texels[i] | 0xFF000000u;
      for (int c = 0; c < 3; ++c) sum[c] += (texels[i] >> (16 - 8 * c)) & 0xFF;
    }
    ui.slot_colours[s] = static_cast<uint32_t>(sum[0] / TEXTURE_SLOT_TEXELS) << 16 |
                         static_cast<uint32_t>(sum[1] / TEXTURE_SLOT_TEXELS) << 8 |
                         static_cast<uint32_t>(sum[2] / TEXTURE_SLOT_TEXELS);
    SDL_UpdateTexture(ui.slot_textures[s], nullptr, opaque, 128 * 4);
  }
}

// What the 3D view shows now, as a string: a new frame is asked for when it changes.
std::string view_key(const Ui& ui, const PreviewView& v) {
  char key[256];
  std::snprintf(key, sizeof key, "%llu %llu %u %u %u %d %u %d %u ",
                static_cast<unsigned long long>(ui.session.revision()),
                static_cast<unsigned long long>(ui.session.texture_revision()), v.x, v.y, v.angle,
                v.light_mode, v.light_frame, v.overlay ? 1 : 0, v.fade);
  return key + v.subtitle;
}

uint64_t sent_textures = 0;

void refresh_view(Ui& ui) {
  const PreviewView& v = ui.scene_playing ? ui.scene_view : ui.view;
  const std::string key = view_key(ui, v);
  PreviewLink& link = ui.session.preview();
  const bool down = link.host.server == PLATFORM_NO_HANDLE || !link.failure.empty();
  if (key == ui.frame_key && !down) return;
  if (down) {
    const uint64_t now = platform_real_time_us();
    if (now - ui.last_retry_us < 1000000 && link.starts > 0) return;
    ui.last_retry_us = now;
  }
  if (ui.session.textures_custom() && sent_textures != ui.session.texture_revision()) {
    preview_set_textures(link, ui.session.texels());
    sent_textures = ui.session.texture_revision();
  }
  const uint64_t asked = platform_real_time_us();
  const bool drawn =
      preview_render(link, preview_scene_of(ui.session.level().level, v), FRAME_WAIT_MS);
  ui.round_trips += 1;
  ui.round_trip_us += platform_real_time_us() - asked;
  if (!drawn) {
    ui.frame_valid = false;
    ui.frame_key.clear();
    if (link.starts == 0 || link.host.server == PLATFORM_NO_HANDLE) sent_textures = 0;
    return;
  }
  static uint32_t opaque[PREVIEW_FRAME_PIXELS];
  const uint32_t* frame = preview_host_frame(link.host);
  for (uint32_t i = 0; i < PREVIEW_FRAME_PIXELS; ++i) opaque[i] = frame[i] | 0xFF000000u;
  SDL_UpdateTexture(ui.view_texture, nullptr, opaque, 320 * 4);
  ui.uploads += 1;
  ui.frame_valid = true;
  ui.frame_key = key;
}

// The server ended between frames (a crash, or killed): noticed on the idle wake.
void watch_server(Ui& ui) {
  PreviewLink& link = ui.session.preview();
  if (link.host.server != PLATFORM_NO_HANDLE && preview_host_wait_exit(link.host, 0)) {
    link.failure = "the preview server ended with exit code " + std::to_string(link.host.exit_code);
    ui.frame_valid = false;
    ui.frame_key.clear();
    sent_textures = 0;
  }
}

// W/A/S/D and the arrows fly the camera while the 3D view has the focus.
bool fly_camera(Ui& ui) {
  if (!ui.view_focus || ui.scene_playing || ImGui::GetIO().WantTextInput) return false;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  const int forward = (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) -
                      (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]);
  const int side = keys[SDL_SCANCODE_D] - keys[SDL_SCANCODE_A];
  const int turn = keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT];
  if (forward == 0 && side == 0 && turn == 0) return false;
  PreviewView& v = ui.view;
  v.angle = (v.angle + static_cast<uint32_t>(turn * TURN_STEP)) & 511;
  const double a = v.angle * 3.14159265358979 / 256.0;
  double x = v.x + (forward * std::cos(a) - side * std::sin(a)) * WALK_STEP;
  double y = v.y + (forward * std::sin(a) + side * std::cos(a)) * WALK_STEP;
  v.x = static_cast<uint32_t>(x < 0 ? 0 : x > 2047 ? 2047 : x);
  v.y = static_cast<uint32_t>(y < 0 ? 0 : y > 2047 ? 2047 : y);
  return true;
}

void step_scene(Ui& ui) {
  if (!ui.scene_playing) return;
  step_timeline(ui.timeline);
  if (!ui.timeline.playing) {
    ui.scene_playing = false;
    return;
  }
  ui.scene_view = scene_view_of(ui.timeline, ui.view);
}

void handle_shortcut(Ui& ui, const SDL_KeyboardEvent& k) {
  const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode key = k.keysym.sym;
  if (key == SDLK_ESCAPE && ui.scene_playing) {
    ui.scene_playing = false;
    return;
  }
  if (ImGui::GetIO().WantTextInput) return;
  if (ctrl && (key == SDLK_y || (key == SDLK_z && shift))) {
    if (!ui.session.redo()) ui.status = "nothing to redo";
  } else if (ctrl && key == SDLK_z) {
    if (!ui.session.undo()) ui.status = "nothing to undo";
  } else if (ctrl && key == SDLK_s) {
    if (ui.session.path().empty() || shift) {
      ui.ask_path = true;
      ui.path_for_save = true;
    } else {
      save_now(ui, "", false);
    }
  } else if (ctrl && key == SDLK_n) {
    request_new(ui);
  } else if (ctrl && key == SDLK_o) {
    ui.ask_path = true;
    ui.path_for_save = false;
  } else if (ctrl && key == SDLK_d && ui.selected != Selected::NONE) {
    const LevelData& l = ui.session.level().level;
    if (ui.selected == Selected::ENTITY) {
      issue(ui, entity_line_text(l, ui.selected_index));
    } else if (ui.selected == Selected::LIGHT) {
      issue(ui, light_line_text(l, ui.selected_index));
    }
  } else if ((key == SDLK_DELETE || key == SDLK_BACKSPACE) && !ui.view_focus) {
    const char* kind = ui.selected == Selected::ENTITY   ? "entity"
                       : ui.selected == Selected::PORTAL ? "portal"
                       : ui.selected == Selected::LIGHT  ? "light"
                                                         : nullptr;
    if (kind != nullptr &&
        issue(ui, std::string("delete ") + kind + " " + std::to_string(ui.selected_index))) {
      ui.selected = Selected::NONE;
    }
  }
}

// The layout for tests: the grid's corner and cell size, the 3D view's corner, and the
// named controls, one a line.
void write_layout(Ui& ui) {
  if (ui.layout_file.empty()) return;
  char line[256];
  std::snprintf(line, sizeof line, "grid %.0f %.0f %.0f\nview %.0f %.0f 2\n", ui.map_x + ui.pan_x,
                ui.map_y + ui.pan_y, ui.cell_px, ui.view_x, ui.view_y);
  std::string text = line;
  for (const auto& [name, at] : ui.spots) {
    std::snprintf(line, sizeof line, "%s %.0f %.0f\n", name.c_str(), at.first, at.second);
    text += line;
  }
  if (text == ui.layout_written) return;
  ui.layout_written = text;
  std::ofstream(ui.layout_file) << text;
}

}  // namespace

int run_editor_window(const EditorOptions& options) {
  // Everything in software: the renderer, and the window surface it draws into (SDL would
  // otherwise put that surface on OpenGL, which without a GPU is a software rasteriser too).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "murov-edit: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  static Ui ui;
  ui.session.server_path = options.server;
  ui.session.set_texture_pack_override(options.textures);
  if (const char* layout = std::getenv("MUROV_EDIT_LAYOUT")) ui.layout_file = layout;
  ui.window = SDL_CreateWindow("murov-edit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               WINDOW_W, WINDOW_H, SDL_WINDOW_RESIZABLE);
  ui.renderer = ui.window ? SDL_CreateRenderer(ui.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (ui.renderer == nullptr) {
    std::fprintf(stderr, "murov-edit: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  ui.view_texture = SDL_CreateTexture(ui.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, 320, 240);
  SDL_SetTextureScaleMode(ui.view_texture, SDL_ScaleModeNearest);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is fixed; nothing to remember
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.0f;
  // No anti-aliased edges: they double the triangles the software renderer fills.
  ImGui::GetStyle().AntiAliasedLines = false;
  ImGui::GetStyle().AntiAliasedLinesUseTex = false;
  ImGui::GetStyle().AntiAliasedFill = false;
  ImGui::GetStyle().Colors[ImGuiCol_MenuBarBg] = ImVec4(0.14f, 0.14f, 0.14f, 1.0f);
  if (fs::exists(DEJAVU)) {
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2122, 0};
    io.Fonts->AddFontFromFileTTF(DEJAVU, 15.0f, nullptr, ranges);
  }
  ImGui_ImplSDL2_InitForSDLRenderer(ui.window);
  ImGui_ImplSDLRenderer_Init(ui.renderer);

  {
    std::ifstream recent(editor_data_dir() + "/recent.txt");
    for (std::string line; std::getline(recent, line);) {
      if (!line.empty()) ui.recent.push_back(line);
    }
  }
  if (!options.file.empty()) {
    open_now(ui, options.file);
  } else {
    ui.session.new_level();
    std::error_code ec;
    if (fs::exists(ui.session.autosave_path(), ec)) {
      ui.autosave_offer = ui.session.autosave_path();
      ui.ask_autosave = true;
    }
  }
  const LevelData& start = ui.session.level().level;
  ui.view.x = start.spawn_x * 64u + 32u;
  ui.view.y = start.spawn_y * 64u + 32u;
  ui.view.angle = start.spawn_angle & 511u;

  int redraw = 3;
  uint64_t last_idle = 0;
  uint64_t next_frame_us = 0;
  while (ui.running) {
    const bool animating = ui.lights_running || ui.scene_playing || (ui.view_focus && redraw > 0);
    SDL_Event event;
    // While something moves, frames come every 1/60 s: the wait ends at the next one.
    const uint64_t before_wait = platform_real_time_us();
    const uint64_t due = next_frame_us > before_wait ? (next_frame_us - before_wait) / 1000 : 0;
    const int waited = redraw > 0 || animating
                           ? (due == 0 ? SDL_PollEvent(&event)
                                       : SDL_WaitEventTimeout(&event, static_cast<int>(due)))
                           : SDL_WaitEventTimeout(&event, IDLE_WAKE_MS);
    bool had_event = false;
    for (int got = waited; got; got = SDL_PollEvent(&event)) {
      had_event = true;
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT) request_quit(ui);
      if (event.type == SDL_KEYDOWN) handle_shortcut(ui, event.key);
    }
    const uint64_t now = platform_real_time_us();
    if (now - last_idle > IDLE_WAKE_MS * 1000u) {
      last_idle = now;
      watch_server(ui);
      reap_games(false);
      if (ui.session.dirty()) {
        if (ui.dirty_since_us == 0) ui.dirty_since_us = now;
        if (now - ui.dirty_since_us >= AUTOSAVE_AFTER_US) {
          std::string error;
          if (!ui.session.write_autosave(error)) ui.status = error;
          ui.dirty_since_us = now;
        }
      } else {
        ui.dirty_since_us = 0;
      }
    }
    // A pointer that moved without an event reaching SDL (seen with synthetic input) still
    // updates what is under it.
    static int pointer_x = -1, pointer_y = -1;
    int px = 0, py = 0;
    SDL_GetGlobalMouseState(&px, &py);
    if (px != pointer_x || py != pointer_y) {
      pointer_x = px;
      pointer_y = py;
      had_event = true;
    }
    if (had_event) redraw = 3;
    if (ui.lights_running) ui.view.light_frame += 1, redraw = std::max(redraw, 1);
    if (ui.scene_playing) step_scene(ui), redraw = std::max(redraw, 1);
    if (fly_camera(ui)) redraw = std::max(redraw, 2);
    const PreviewLink& link = ui.session.preview();
    if (!link.failure.empty() || link.host.server == PLATFORM_NO_HANDLE)
      redraw = std::max(redraw, 1);
    if (redraw <= 0) continue;
    --redraw;
    const uint64_t frame_start = platform_real_time_us();
    if (frame_start < next_frame_us && (ui.lights_running || ui.scene_playing || ui.view_focus) &&
        !had_event) {
      ++redraw;  // not yet time for the next frame
      continue;
    }
    next_frame_us = std::max(next_frame_us + FRAME_US, frame_start);

    refresh_view(ui);
    upload_slots(ui);
    update_title(ui);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    draw_menu(ui);
    draw_tools(ui);
    draw_map(ui);
    draw_panels(ui);
    draw_dialogs(ui);
    draw_export_dialog(ui);
    ImGui::Render();
    // The windows have no backgrounds of their own: the clear paints them all at once.
    SDL_SetRenderDrawBlendMode(ui.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ui.renderer, 15, 15, 15, 255);
    SDL_RenderClear(ui.renderer);
    draw_cells(ui);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    // The 3D view goes last and straight, so its pixels are the server's, doubled.
    if (ui.frame_valid && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
      const SDL_Rect dst{static_cast<int>(ui.view_x), static_cast<int>(ui.view_y), 640, 480};
      SDL_RenderCopy(ui.renderer, ui.view_texture, nullptr, &dst);
    }
    SDL_RenderPresent(ui.renderer);
    ui.frames_drawn += 1;
    write_layout(ui);
  }
  if (const char* stats = std::getenv("MUROV_EDIT_STATS")) {
    std::ofstream(stats) << "frames " << ui.frames_drawn << "\nround_trips " << ui.round_trips
                         << "\nround_trip_us " << ui.round_trip_us << "\nuploads " << ui.uploads
                         << "\n";
  }
  preview_close(ui.session.preview());
  reap_games(true);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_Quit();
  return 0;
}
