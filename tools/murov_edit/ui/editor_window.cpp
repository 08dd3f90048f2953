// The editor's window and its loop: SDL2 with its software renderer and Dear ImGui. The
// loop sleeps in SDL's event wait and draws only after input, a new frame of the 3D view,
// or while something moves (the light animation, a scene, the camera's flight). What moves
// steps by the frame clock, one game frame per 1/60 s of real time, however often the loop
// comes round, so it moves as fast as in the game; an idle editor costs next to nothing.
#include "murov_edit/ui/editor_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imgui.h"
#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "murov_edit/model/camera_flight.h"
#include "murov_edit/ui/editor_ui.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t FRAME_WAIT_MS = 250;  // a frame of the 3D view normally takes ~2 ms
constexpr uint32_t IDLE_WAKE_MS = 250;   // the server's health and the autosave clock
constexpr uint64_t AUTOSAVE_AFTER_US = 30000000;
constexpr float MENU_HEIGHT = 22, STATUS_HEIGHT = 24;

// The font: DejaVu Sans from the system (Debian's fonts-dejavu-core) or, for the Windows
// build and the archives, the copy shipped beside the editor in fonts/.
std::string font_path() {
  const char* dir = platform_program_dir();
  const std::string beside = std::string(dir != nullptr ? dir : "") + "fonts/DejaVuSans.ttf";
  std::error_code ec;
  if (fs::exists(beside, ec)) return beside;
  const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return fs::exists(system, ec) ? system : "";
}

void update_title(Ui& ui) {
  const std::string& path = ui.session.path();
  std::string title = "murov-edit - " + (path.empty() ? std::string("new level") : path);
  if (ui.session.dirty()) title += " *";
  // This runs for each drawn frame, so the window system is bothered only when the text differs.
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
      // The SDL texture has an alpha channel; filling the top byte makes the texel opaque whatever
      // that byte held.
      opaque[i] = texels[i] | 0xFF000000u;
      // The shifts are 16, 8 and 0 for red, green and blue, so 0x804020 adds 128, 64 and 32 to the
      // sums.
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
  // Whatever changes the picture must be part of this key. A PreviewView field left out of it
  // would leave the old frame standing when that field changes.
  std::snprintf(key, sizeof key, "%llu %llu %u %u %u %d %u %d %u ",
                static_cast<unsigned long long>(ui.session.revision()),
                static_cast<unsigned long long>(ui.session.texture_revision()), v.x, v.y, v.angle,
                v.light_mode, v.light_frame, v.overlay ? 1 : 0, v.fade);
  return key + v.subtitle;
}

// The texture revision last handed to the link. It goes back to 0 when the server is lost, because
// a new process has to be given custom textures again.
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
    say(ui, link.failure + "; a new one is started");
    ui.frame_valid = false;
    ui.frame_key.clear();
    sent_textures = 0;
  }
}

// W/A/S/D and the arrows held while the 3D view has the focus; Shift runs.
FlightKeys flight_keys(const Ui& ui) {
  FlightKeys k;
  if (!ui.view_focus || ui.scene_playing || ImGui::GetIO().WantTextInput) return k;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  k.forward = keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP];
  k.back = keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN];
  k.left = keys[SDL_SCANCODE_A];
  k.right = keys[SDL_SCANCODE_D];
  k.turn_left = keys[SDL_SCANCODE_LEFT];
  k.turn_right = keys[SDL_SCANCODE_RIGHT];
  k.run = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];
  return k;
}

// One game frame of everything that moves.
void step_frame(Ui& ui, const FlightKeys& keys) {
  if (ui.lights_running) ui.view.light_frame += 1;
  if (ui.scene_playing) {
    step_timeline(ui.timeline);
    if (ui.timeline.playing) {
      ui.scene_view = scene_view_of(ui.timeline, ui.view);
    } else {
      ui.scene_playing = false;
      say(ui, "the scene ended in frame " + std::to_string(ui.timeline.scene.scene_clock));
    }
  }
  if (keys.any()) fly_one_frame(ui.view, keys);
}

// The layout for tests: the grid's corner and cell size, the frame's corner and scale, the
// camera, what moves, each part's box and the named controls, one a line.
void write_layout(Ui& ui) {
  if (ui.layout_file.empty()) return;
  char line[256];
  int w = 0, h = 0;
  SDL_GetWindowSize(ui.window, &w, &h);
  std::snprintf(line, sizeof line,
                "window %d %d\ngrid %.0f %.0f %.0f\nview %.0f %.0f %d\ncamera %u %u %u\n"
                "light_frame %u\nscene %d %d\nhover %d %d\n",
                w, h, ui.map_x + ui.pan_x, ui.map_y + ui.pan_y, ui.cell_px, ui.view_x, ui.view_y,
                ui.layout.view_scale, ui.view.x, ui.view.y, ui.view.angle, ui.view.light_frame,
                ui.scene_playing ? 1 : 0, ui.timeline.scene.scene_clock, ui.hover_cell[0],
                ui.hover_cell[1]);
  std::string text = line;
  const struct {
    const char* name;
    const Box& box;
  } boxes[] = {{"tools", ui.layout.tools},
               {"grid", ui.layout.grid},
               {"view", ui.layout.view},
               {"panels", ui.layout.panels},
               {"status", ui.layout.status}};
  for (const auto& b : boxes) {
    std::snprintf(line, sizeof line, "box %s %.0f %.0f %.0f %.0f\n", b.name, b.box.x, b.box.y,
                  b.box.w, b.box.h);
    text += line;
  }
  for (const auto& [name, at] : ui.spots) {
    std::snprintf(line, sizeof line, "%s %.0f %.0f\n", name.c_str(), at.first, at.second);
    text += line;
  }
  if (text == ui.layout_written) return;
  ui.layout_written = text;
  const std::string temporary = ui.layout_file + ".new";
  std::ofstream(temporary) << text;
  std::error_code ec;
  fs::rename(temporary, ui.layout_file, ec);
}

// Without a screen SDL may still start, on a driver that shows nothing: the game's rule
// holds for the editor too, it says so and ends.
bool has_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr) return false;
  if (asked != nullptr && std::strcmp(asked, driver) == 0) return true;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0 && SDL_GetNumVideoDisplays() > 0;
}

ScreenRect opening_place(const EditorSettings& settings) {
  std::vector<ScreenRect> areas;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(d, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return opening_window_rect(areas, settings.has_window ? &settings.window : nullptr);
}

void set_up_imgui(Ui& ui) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout follows the window; nothing to remember
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.Colors[ImGuiCol_WindowBg].w = 0.0f;
  // No anti-aliased edges: they double the triangles the software renderer fills.
  style.AntiAliasedLines = false;
  style.AntiAliasedLinesUseTex = false;
  style.AntiAliasedFill = false;
  style.Colors[ImGuiCol_MenuBarBg] = ImVec4(0.14f, 0.14f, 0.14f, 1.0f);
  style.Colors[ImGuiCol_PopupBg] = ImVec4(0.10f, 0.10f, 0.12f, 1.0f);
  const std::string font = font_path();
  if (!font.empty()) {
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2122, 0};
    io.Fonts->AddFontFromFileTTF(font.c_str(), 15.0f, nullptr, ranges);
  }
  ImGui_ImplSDL2_InitForSDLRenderer(ui.window);
  ImGui_ImplSDLRenderer_Init(ui.renderer);
}

void draw_window(Ui& ui) {
  int w = 0, h = 0;
  SDL_GetWindowSize(ui.window, &w, &h);
  ui.layout =
      lay_out_window(static_cast<float>(w), static_cast<float>(h), MENU_HEIGHT, STATUS_HEIGHT);
  refresh_view(ui);
  upload_slots(ui);
  update_title(ui);
  ui.session.problems();  // the checks run here, between frames, never inside a panel
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  draw_menu(ui);
  draw_tools(ui);
  draw_map(ui);
  draw_view(ui);
  draw_panels(ui);
  draw_status(ui);
  draw_dialogs(ui);
  ImGui::Render();
  // The windows have no backgrounds of their own: the clear paints them all at once.
  SDL_SetRenderDrawBlendMode(ui.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ui.renderer, 15, 15, 15, 255);
  SDL_RenderClear(ui.renderer);
  draw_cells(ui);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  // The 3D view goes last and straight, so its pixels are the server's, enlarged.
  if (ui.frame_valid && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
    const int scale = ui.layout.view_scale;
    const SDL_Rect dst{static_cast<int>(ui.view_x), static_cast<int>(ui.view_y), 320 * scale,
                       240 * scale};
    SDL_RenderCopy(ui.renderer, ui.view_texture, nullptr, &dst);
  }
  SDL_RenderPresent(ui.renderer);
  ui.frames_drawn += 1;
  write_layout(ui);
}

void autosave_clock(Ui& ui, uint64_t now) {
  if (!ui.session.dirty()) {
    ui.dirty_since_us = 0;
    return;
  }
  if (ui.dirty_since_us == 0) ui.dirty_since_us = now;
  if (now - ui.dirty_since_us < AUTOSAVE_AFTER_US) return;
  std::string error;
  if (!ui.session.write_autosave(error)) say(ui, "the autosave failed: " + error, true);
  ui.dirty_since_us = now;
}

void save_window_place(Ui& ui) {
  if ((SDL_GetWindowFlags(ui.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
  ScreenRect r;
  SDL_GetWindowPosition(ui.window, &r.x, &r.y);
  SDL_GetWindowSize(ui.window, &r.w, &r.h);
  ui.settings.has_window = true;
  ui.settings.window = r;
}

}  // namespace

int run_editor_window(const EditorOptions& options) {
  // Everything in software: the renderer, and the window surface it draws into (SDL would
  // otherwise put that surface on OpenGL, which without a GPU is a software rasteriser too).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetMainReady();  // main() is the editor's own, not SDL's
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0 || !has_display()) {
    std::fprintf(stderr,
                 "murov-edit: no display is available (set DISPLAY, or run a script without a "
                 "window with --run SCRIPT)\n");
    SDL_Quit();
    return 1;
  }
  static Ui ui;
  std::string problems;
  ui.settings = load_editor_settings(problems);
  if (!problems.empty()) std::fprintf(stderr, "murov-edit: %s", problems.c_str());
  ui.session.server_path = options.server;
  ui.session.set_texture_pack_override(options.textures);
  if (const char* layout = std::getenv("MUROV_EDIT_LAYOUT")) ui.layout_file = layout;
  const ScreenRect place = opening_place(ui.settings);
  ui.window =
      SDL_CreateWindow("murov-edit", place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
  ui.renderer = ui.window ? SDL_CreateRenderer(ui.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (ui.renderer == nullptr) {
    std::fprintf(stderr, "murov-edit: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(ui.window, std::min(WINDOW_MIN_W, place.w),
                           std::min(WINDOW_MIN_H, place.h));
  ui.view_texture = SDL_CreateTexture(ui.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, 320, 240);
  SDL_SetTextureScaleMode(ui.view_texture, SDL_ScaleModeNearest);
  set_up_imgui(ui);
  remove_stale_play_folders();
  if (!problems.empty()) say(ui, "the settings file: " + problems);

  if (!options.file.empty()) {
    open_now(ui, options.file);
  } else {
    new_now(ui);
    const std::string autosave = EditSession::newest_new_level_autosave();
    if (!autosave.empty()) {
      ui.autosave_offer = autosave;
      ui.ask_autosave = true;
    }
  }

  int redraw = 3;
  uint64_t last_idle = 0;
  while (ui.running) {
    const FlightKeys keys = flight_keys(ui);
    const bool moving = ui.lights_running || ui.scene_playing || keys.any();
    const uint64_t before_wait = platform_real_time_us();
    if (moving) {
      start_clock(ui.clock, before_wait);
    } else {
      stop_clock(ui.clock);
    }
    // While something moves the wait ends at the next game frame.
    const uint64_t due_us = moving ? until_next_frame(ui.clock, before_wait) : 0;
    const int timeout = moving                      ? static_cast<int>((due_us + 999) / 1000)
                        : redraw > 0 || ui.wake > 0 ? 0
                                                    : static_cast<int>(IDLE_WAKE_MS);
    SDL_Event event;
    const int waited = timeout == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
    bool had_event = false;
    for (int got = waited; got; got = SDL_PollEvent(&event)) {
      had_event = true;
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT) request_quit(ui);
      if (event.type == SDL_KEYDOWN) handle_key(ui, event.key);
    }
    const uint64_t now = platform_real_time_us();
    if (now - last_idle > IDLE_WAKE_MS * 1000u) {
      last_idle = now;
      watch_server(ui);
      reap_games(false);
      autosave_clock(ui, now);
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
    const uint32_t frames = frames_due(ui.clock, now);
    const FlightKeys held = flight_keys(ui);
    for (uint32_t f = 0; f < frames; ++f) step_frame(ui, held);
    const PreviewLink& link = ui.session.preview();
    if (!link.failure.empty() || link.host.server == PLATFORM_NO_HANDLE)
      redraw = std::max(redraw, 1);
    if (ui.wake > 0) {
      redraw = std::max(redraw, 1);
      --ui.wake;
    }
    if (frames == 0 && redraw <= 0) continue;
    if (redraw > 0) --redraw;
    draw_window(ui);
  }
  save_window_place(ui);
  std::string error;
  if (!save_editor_settings(ui.settings, error))
    std::fprintf(stderr, "murov-edit: the settings were not saved: %s\n", error.c_str());
  // An autosave outlives the editor only while it holds changes nobody saved or discarded.
  if (!ui.session.dirty()) ui.session.remove_autosave();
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
