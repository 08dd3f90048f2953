// The grid: the 32x32 map seen from above with its things, zoomed with the wheel and
// panned with the right button, and the tools that paint, fill, pick, select and drag
// by issuing commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "imgui.h"
#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

constexpr float MAP_LEFT = 200, MAP_TOP = 22, MAP_W = 650, MAP_H = 918;

ImU32 rgb(uint32_t c, int alpha = 255) {
  return IM_COL32((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, alpha);
}

bool is_wall_code(uint8_t code) {
  return code != 0 && code != 5 && code != 6 && code != 8 && code != 10;
}

ImVec2 to_screen(const Ui& ui, float map_x, float map_y) {
  return ImVec2(ui.map_x + ui.pan_x + map_x * ui.cell_px / 64.0f,
                ui.map_y + ui.pan_y + map_y * ui.cell_px / 64.0f);
}

// The map position (in map units) under a screen point.
void to_map(const Ui& ui, ImVec2 p, float& x, float& y) {
  x = (p.x - ui.map_x - ui.pan_x) * 64.0f / ui.cell_px;
  y = (p.y - ui.map_y - ui.pan_y) * 64.0f / ui.cell_px;
}

void draw_arrow(ImDrawList* d, ImVec2 at, uint32_t angle, float length, ImU32 colour) {
  const float a = static_cast<float>(angle & 511) * 3.14159265f / 256.0f;
  const ImVec2 tip(at.x + std::cos(a) * length, at.y + std::sin(a) * length);
  d->AddLine(at, tip, colour, 2.0f);
  const ImVec2 l(tip.x - std::cos(a - 0.5f) * length * 0.4f,
                 tip.y - std::sin(a - 0.5f) * length * 0.4f);
  const ImVec2 r(tip.x - std::cos(a + 0.5f) * length * 0.4f,
                 tip.y - std::sin(a + 0.5f) * length * 0.4f);
  d->AddTriangleFilled(tip, l, r, colour);
}

int32_t entity_x(const LevelData& l, const EntityRecord& e) {
  return entity_map_units(l.version, e.x);
}
int32_t entity_y(const LevelData& l, const EntityRecord& e) {
  return entity_map_units(l.version, e.y);
}

ImU32 kind_colour(const EntityRecord& e) {
  const uint32_t kind = static_cast<uint32_t>(entity_kind(e.behaviour, e.texture));
  static const uint32_t colours[] = {0xA0A0A0, 0xFF4040, 0x40FF40, 0xFFC040,
                                     0xFFFF40, 0x40C0FF, 0xC08040};
  return rgb(kind < 7 ? colours[kind] : 0xFFFFFF);
}

// The thing nearest to a map point within a few pixels.
void pick_thing(Ui& ui, float x, float y) {
  const LevelData& l = ui.session.level().level;
  const float reach = 10.0f * 64.0f / ui.cell_px;
  float best = reach * reach;
  ui.selected = Selected::NONE;
  auto consider = [&](float tx, float ty, Selected kind, int32_t index) {
    const float d = (tx - x) * (tx - x) + (ty - y) * (ty - y);
    if (d <= best) {
      best = d;
      ui.selected = kind;
      ui.selected_index = index;
    }
  };
  for (size_t i = 0; i < l.entities.size(); ++i)
    consider(static_cast<float>(entity_x(l, l.entities[i])),
             static_cast<float>(entity_y(l, l.entities[i])), Selected::ENTITY,
             static_cast<int32_t>(i));
  for (size_t i = 0; i < l.lights.size(); ++i)
    consider(static_cast<float>(l.lights[i].x), static_cast<float>(l.lights[i].y), Selected::LIGHT,
             static_cast<int32_t>(i));
  for (size_t i = 0; i < l.portals.size(); ++i)
    consider(l.portals[i].cell_x * 64.0f + 32, l.portals[i].cell_y * 64.0f + 32, Selected::PORTAL,
             static_cast<int32_t>(i));
  consider(l.spawn_x * 64.0f + 32, l.spawn_y * 64.0f + 32, Selected::SPAWN, 0);
}

// A selected thing dragged to a map point.
void drag_to(Ui& ui, float x, float y) {
  const int32_t ix = std::clamp(static_cast<int32_t>(x), 0, 2047);
  const int32_t iy = std::clamp(static_cast<int32_t>(y), 0, 2047);
  const LevelData& l = ui.session.level().level;
  const std::string i = std::to_string(ui.selected_index);
  switch (ui.selected) {
    case Selected::ENTITY:
      issue(ui, "move entity " + i + " " + std::to_string(ix) + " " + std::to_string(iy));
      break;
    case Selected::LIGHT:
      issue(ui, "move light " + i + " " + std::to_string(ix) + " " + std::to_string(iy));
      break;
    case Selected::PORTAL: {
      const PortalRecord& p = l.portals[static_cast<size_t>(ui.selected_index)];
      if (p.cell_x != ix / 64 || p.cell_y != iy / 64)
        issue(ui, "set portal " + i + " cell " + std::to_string(ix / 64) + " " +
                      std::to_string(iy / 64));
      break;
    }
    case Selected::SPAWN:
      if (l.spawn_x != ix / 64 || l.spawn_y != iy / 64)
        issue(ui, "spawn " + std::to_string(ix / 64) + " " + std::to_string(iy / 64) + " " +
                      std::to_string(l.spawn_angle));
      break;
    case Selected::NONE:
      break;
  }
}

void paint_cell(Ui& ui, int32_t col, int32_t row) {
  const LevelData& l = ui.session.level().level;
  const size_t cell = static_cast<size_t>(row * 32 + col);
  if (ui.tool == Tool::PAINT && l.tiles[cell] != ui.paint_code) {
    issue(ui, "tile " + std::to_string(col) + " " + std::to_string(row) + " " +
                  std::to_string(ui.paint_code));
  } else if (ui.tool == Tool::LIGHTMAP && l.lightmap[cell] != ui.lightmap_colour) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%06X", ui.lightmap_colour);
    issue(ui, "lightmap_cell " + std::to_string(col) + " " + std::to_string(row) + " " + colour);
  }
}

void use_tools(Ui& ui, bool hovered) {
  const ImGuiIO& io = ImGui::GetIO();
  float mx, my;
  to_map(ui, io.MousePos, mx, my);
  const int32_t col = static_cast<int32_t>(std::floor(mx / 64.0f));
  const int32_t row = static_cast<int32_t>(std::floor(my / 64.0f));
  const bool inside = col >= 0 && row >= 0 && col < 32 && row < 32;
  ui.hover_cell[0] = inside ? col : -1;
  ui.hover_cell[1] = inside ? row : -1;
  if (hovered && io.MouseWheel != 0) {
    const float old = ui.cell_px;
    ui.cell_px = std::clamp(ui.cell_px * (io.MouseWheel > 0 ? 1.25f : 0.8f), 6.0f, 80.0f);
    // Zoom about the mouse.
    ui.pan_x = io.MousePos.x - ui.map_x - (io.MousePos.x - ui.map_x - ui.pan_x) * ui.cell_px / old;
    ui.pan_y = io.MousePos.y - ui.map_y - (io.MousePos.y - ui.map_y - ui.pan_y) * ui.cell_px / old;
  }
  if (hovered && ImGui::IsMouseDragging(ImGuiMouseButton_Right)) {
    ui.pan_x += io.MouseDelta.x;
    ui.pan_y += io.MouseDelta.y;
  }
  const bool pressed = hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  const bool held = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
  if (pressed && (inside || ui.tool == Tool::SELECT || ui.tool == Tool::CAMERA)) {
    ui.stroke = true;
    ui.session.begin_group();
    if (ui.tool == Tool::RECT) {
      ui.rect_from[0] = col;
      ui.rect_from[1] = row;
    } else if (ui.tool == Tool::FILL) {
      issue(ui, "fill " + std::to_string(col) + " " + std::to_string(row) + " " +
                    std::to_string(ui.paint_code));
    } else if (ui.tool == Tool::PICK) {
      ui.paint_code = ui.session.level().level.tiles[static_cast<size_t>(row * 32 + col)];
      ui.tool = Tool::PAINT;
    } else if (ui.tool == Tool::SELECT) {
      pick_thing(ui, mx, my);
    }
  }
  if (ui.stroke && held) {
    if (inside && (ui.tool == Tool::PAINT || ui.tool == Tool::LIGHTMAP)) paint_cell(ui, col, row);
    if (ui.tool == Tool::SELECT && ui.selected != Selected::NONE &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left, 3.0f)) {
      drag_to(ui, mx, my);
    }
    if (ui.tool == Tool::CAMERA) {
      // Press where the camera stands, drag towards where it looks.
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        ui.view.x = static_cast<uint32_t>(std::clamp(mx, 0.0f, 2047.0f));
        ui.view.y = static_cast<uint32_t>(std::clamp(my, 0.0f, 2047.0f));
      } else if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, 4.0f)) {
        const float a =
            std::atan2(my - static_cast<float>(ui.view.y), mx - static_cast<float>(ui.view.x));
        ui.view.angle = static_cast<uint32_t>(std::lround(a * 256.0f / 3.14159265f)) & 511;
      }
    }
  }
  if (ui.stroke && released) {
    if (ui.tool == Tool::RECT && inside && ui.rect_from[0] >= 0) {
      issue(ui, "rect " + std::to_string(ui.rect_from[0]) + " " + std::to_string(ui.rect_from[1]) +
                    " " + std::to_string(col) + " " + std::to_string(row) + " " +
                    std::to_string(ui.paint_code));
    }
    ui.rect_from[0] = -1;
    ui.stroke = false;
    ui.session.end_group();
  }
}

}  // namespace

void draw_cells(Ui& ui) {
  if (ui.cells_texture == nullptr) {
    ui.cells_texture = SDL_CreateTexture(ui.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, 32, 32);
    SDL_SetTextureScaleMode(ui.cells_texture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(ui.cells_texture, nullptr, ui.cell_pixels, 32 * 4);
  const SDL_FRect grid{ui.map_x + ui.pan_x, ui.map_y + ui.pan_y, 32 * ui.cell_px, 32 * ui.cell_px};
  SDL_RenderSetClipRect(ui.renderer, &ui.map_clip);
  SDL_RenderCopyF(ui.renderer, ui.cells_texture, nullptr, &grid);
  SDL_SetRenderDrawColor(ui.renderer, 70, 70, 70, 255);
  for (int i = 0; i <= 32; ++i) {
    const float at_x = grid.x + i * ui.cell_px, at_y = grid.y + i * ui.cell_px;
    SDL_RenderDrawLineF(ui.renderer, at_x, grid.y, at_x, grid.y + grid.h);
    SDL_RenderDrawLineF(ui.renderer, grid.x, at_y, grid.x + grid.w, at_y);
  }
  SDL_RenderSetClipRect(ui.renderer, nullptr);
}

void centre_on(Ui& ui, int32_t column, int32_t row) {
  if (column < 0 || row < 0) return;
  ui.pan_x = ui.map_w / 2 - (column + 0.5f) * ui.cell_px;
  ui.pan_y = ui.map_h / 2 - (row + 0.5f) * ui.cell_px;
}

void draw_map(Ui& ui) {
  ImGui::SetNextWindowPos(ImVec2(MAP_LEFT, MAP_TOP));
  ImGui::SetNextWindowSize(ImVec2(MAP_W, MAP_H));
  ImGui::Begin("Map", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ui.map_x = origin.x;
  ui.map_y = origin.y;
  ui.map_w = MAP_W - 16;
  ui.map_h = MAP_H - 40;
  ImGui::InvisibleButton("grid", ImVec2(ui.map_w, ui.map_h),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  const bool hovered = ImGui::IsItemHovered();
  if (ImGui::IsItemClicked()) ui.view_focus = false;
  use_tools(ui, hovered);

  ImDrawList* d = ImGui::GetWindowDrawList();
  d->PushClipRect(origin, ImVec2(origin.x + ui.map_w, origin.y + ui.map_h), true);
  const LevelData& l = ui.session.level().level;
  const float c = ui.cell_px;
  // The cells are one pixel each of a 32x32 picture that SDL enlarges under the window's
  // controls (see draw_cells): the software renderer scales a picture many times faster
  // than it fills a thousand of Dear ImGui's triangles pairs, and the grid is most of the
  // window.
  ui.map_clip = SDL_Rect{static_cast<int>(origin.x), static_cast<int>(origin.y),
                         static_cast<int>(ui.map_w), static_cast<int>(ui.map_h)};
  for (int row = 0; row < 32; ++row) {
    for (int col = 0; col < 32; ++col) {
      const uint8_t code = l.tiles[static_cast<size_t>(row * 32 + col)];
      const ImVec2 a = to_screen(ui, col * 64.0f, row * 64.0f);
      const ImVec2 b(a.x + c, a.y + c);
      uint32_t colour;
      if (ui.tool == Tool::LIGHTMAP) {
        colour = l.lightmap[static_cast<size_t>(row * 32 + col)] & 0xFFFFFF;
        if (is_wall_code(code)) d->AddRect(a, b, IM_COL32(0, 0, 0, 200), 0, 0, 2.0f);
      } else if (is_wall_code(code) && code < 16) {
        colour = ui.slot_colours[code];  // walls in their texture's mean colour
      } else {
        const uint32_t colours[16] = {0x202020, 0, 0,        0, 0, 0x8B5A2B, 0x5A4020, 0,
                                      0x60C0E0, 0, 0xC040C0, 0, 0, 0,        0,        0};
        colour = code < 16 ? colours[code] : 0xFF0000;
      }
      ui.cell_pixels[static_cast<size_t>(row * 32 + col)] = colour | 0xFF000000u;
    }
  }
  if (ui.stroke && ui.tool == Tool::RECT && ui.rect_from[0] >= 0 && ui.hover_cell[0] >= 0) {
    const int c0 = std::min(ui.rect_from[0], ui.hover_cell[0]),
              c1 = std::max(ui.rect_from[0], ui.hover_cell[0]);
    const int r0 = std::min(ui.rect_from[1], ui.hover_cell[1]),
              r1 = std::max(ui.rect_from[1], ui.hover_cell[1]);
    d->AddRect(to_screen(ui, c0 * 64.0f, r0 * 64.0f),
               to_screen(ui, (c1 + 1) * 64.0f, (r1 + 1) * 64.0f), IM_COL32(255, 255, 0, 255), 0, 0,
               2.0f);
  }
  // Lights with their radius, entities, portals with their arrival angle, the spawn, the
  // camera of the 3D view.
  for (size_t i = 0; i < l.lights.size(); ++i) {
    const LightSource& s = l.lights[i];
    const ImVec2 p = to_screen(ui, static_cast<float>(s.x), static_cast<float>(s.y));
    d->AddCircle(p, s.radius * c / 64.0f, rgb(static_cast<uint32_t>(s.color), 110), 48);
    d->AddCircleFilled(p, 5, rgb(static_cast<uint32_t>(s.color)));
    d->AddCircle(p, 5, IM_COL32(0, 0, 0, 255));
  }
  for (const EntityRecord& e : l.entities) {
    const ImVec2 p =
        to_screen(ui, static_cast<float>(entity_x(l, e)), static_cast<float>(entity_y(l, e)));
    const float r = std::max(3.0f, c * 0.3f);
    if (e.texture < 16 && ui.slot_textures[e.texture] != nullptr) {
      d->AddImage(ui.slot_textures[e.texture], ImVec2(p.x - r, p.y - r), ImVec2(p.x + r, p.y + r));
    }
    d->AddCircle(p, r, kind_colour(e), 16, 2.0f);
  }
  for (const PortalRecord& pr : l.portals) {
    const ImVec2 a = to_screen(ui, pr.cell_x * 64.0f, pr.cell_y * 64.0f);
    d->AddRect(a, ImVec2(a.x + c, a.y + c), IM_COL32(255, 80, 255, 255), 0, 0, 2.0f);
    draw_arrow(d, ImVec2(a.x + c / 2, a.y + c / 2), pr.dest_angle, c * 0.45f,
               IM_COL32(255, 160, 255, 255));
  }
  const ImVec2 spawn = to_screen(ui, l.spawn_x * 64.0f + 32, l.spawn_y * 64.0f + 32);
  d->AddCircleFilled(spawn, c * 0.25f, IM_COL32(40, 200, 40, 255));
  draw_arrow(d, spawn, l.spawn_angle, c * 0.5f, IM_COL32(80, 255, 80, 255));
  const ImVec2 cam = to_screen(ui, static_cast<float>(ui.view.x), static_cast<float>(ui.view.y));
  d->AddCircle(cam, 4, IM_COL32(255, 255, 255, 255));
  draw_arrow(d, cam, ui.view.angle, c * 0.8f, IM_COL32(255, 255, 255, 255));
  if (ui.scene_playing) {
    const ImVec2 sc =
        to_screen(ui, static_cast<float>(ui.timeline.x), static_cast<float>(ui.timeline.y));
    draw_arrow(d, sc, static_cast<uint32_t>(ui.timeline.angle), c * 0.8f,
               IM_COL32(255, 200, 0, 255));
  }
  // The selection.
  ImVec2 sel(-1, -1);
  if (ui.selected == Selected::ENTITY &&
      static_cast<size_t>(ui.selected_index) < l.entities.size()) {
    const EntityRecord& e = l.entities[static_cast<size_t>(ui.selected_index)];
    sel = to_screen(ui, static_cast<float>(entity_x(l, e)), static_cast<float>(entity_y(l, e)));
  } else if (ui.selected == Selected::LIGHT &&
             static_cast<size_t>(ui.selected_index) < l.lights.size()) {
    const LightSource& s = l.lights[static_cast<size_t>(ui.selected_index)];
    sel = to_screen(ui, static_cast<float>(s.x), static_cast<float>(s.y));
  } else if (ui.selected == Selected::PORTAL &&
             static_cast<size_t>(ui.selected_index) < l.portals.size()) {
    const PortalRecord& p = l.portals[static_cast<size_t>(ui.selected_index)];
    sel = to_screen(ui, p.cell_x * 64.0f + 32, p.cell_y * 64.0f + 32);
  } else if (ui.selected == Selected::SPAWN) {
    sel = spawn;
  }
  if (sel.x >= 0) d->AddCircle(sel, std::max(8.0f, c * 0.5f), IM_COL32(255, 255, 0, 255), 24, 2.0f);
  d->PopClipRect();

  if (ui.hover_cell[0] >= 0) {
    const size_t cell = static_cast<size_t>(ui.hover_cell[1] * 32 + ui.hover_cell[0]);
    ImGui::Text("cell (%d, %d)  code %d  lightmap 0x%06X", ui.hover_cell[0], ui.hover_cell[1],
                l.tiles[cell], l.lightmap[cell] & 0xFFFFFF);
  } else {
    ImGui::TextUnformatted(ui.status.c_str());
  }
  ImGui::End();
}
