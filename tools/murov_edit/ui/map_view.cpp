// The grid: the 32x32 map seen from above with its things, zoomed with the wheel and
// panned with the right button, and the tools that paint, fill, pick, select, box and drag
// by issuing commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "imgui.h"
#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "murov_edit/model/texture_slots.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

// Draws the map and turns the mouse into session commands. draw_map stores the grid's place, lets
// use_tools handle the input, and then fills the cell colours and draws the things, so the picture
// shows what the input just changed. Pan and zoom are kept in Ui; positions are in map units, 64
// to a cell and 2048 across. A left press opens a session group and sets ui.stroke, and the
// release closes both. draw_cells uses the pixels and clip rectangle that draw_map left, so it
// belongs after it.
ImU32 rgb(uint32_t c, int alpha = 255) {
  return IM_COL32((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, alpha);
}

// The open codes are 0, 5, 6, 8 and 10, the ones describe_hover has names for. Codes of 16 and up
// count as walls too, so a caller that indexes a table of 16 has to check the code itself.
bool is_wall_code(uint8_t code) {
  return code != 0 && code != 5 && code != 6 && code != 8 && code != 10;
}

// A cell of 64 units is cell_px pixels wide: at 32 pixels a cell, unit 96 lies 48 pixels from the
// grid's left edge. to_map is the inverse, and the two have to change together.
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
  // A full turn is 512 steps, so a step is pi/256, and the mask wraps larger angles. Screen y
  // grows downwards, so angle 128 points down, which is south on the map.
  const float a = static_cast<float>(angle & 511) * 3.14159265f / 256.0f;
  const ImVec2 tip(at.x + std::cos(a) * length, at.y + std::sin(a) * length);
  d->AddLine(at, tip, colour, 2.0f);
  // The head's two back corners lie 0.4 of the length behind the tip, half a radian to either side
  // of the shaft.
  const ImVec2 l(tip.x - std::cos(a - 0.5f) * length * 0.4f,
                 tip.y - std::sin(a - 0.5f) * length * 0.4f);
  const ImVec2 r(tip.x - std::cos(a + 0.5f) * length * 0.4f,
                 tip.y - std::sin(a + 0.5f) * length * 0.4f);
  d->AddTriangleFilled(tip, l, r, colour);
}

// How an entity's stored position relates to map units depends on the level's version, so drawing
// and picking go through these two instead of reading e.x and e.y.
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
  // The cast to unsigned turns a negative kind into a large number, so one test sends everything
  // outside the table to white.
  return rgb(kind < 7 ? colours[kind] : 0xFFFFFF);
}

// The map position of a selectable thing.
ImVec2 thing_at(const LevelData& l, const ThingRef& t) {
  // The index is not checked, so the reference has to belong to the level as it is now.
  const size_t i = static_cast<size_t>(t.index);
  if (t.kind == RecordKind::ENTITY)
    return ImVec2(static_cast<float>(entity_x(l, l.entities[i])),
                  static_cast<float>(entity_y(l, l.entities[i])));
  if (t.kind == RecordKind::LIGHT)
    return ImVec2(static_cast<float>(l.lights[i].x), static_cast<float>(l.lights[i].y));
  // A portal knows only its cell, so it is placed at the cell's centre: column 3 gives 3 * 64 + 32
  // = 224.
  return ImVec2(l.portals[i].cell_x * 64.0f + 32, l.portals[i].cell_y * 64.0f + 32);
}

// The thing nearest to a map point within a few pixels; the spawn as kind TEXT.
bool pick_thing(const Ui& ui, float x, float y, ThingRef& picked, bool& spawn) {
  const LevelData& l = ui.session.level().level;
  // Ten screen pixels in map units, so that picking feels the same at every zoom: 20 units at 32
  // pixels a cell. Distances are compared squared, which spares the root.
  const float reach = 10.0f * 64.0f / ui.cell_px;
  float best = reach * reach;
  bool found = false;
  spawn = false;
  const auto consider = [&](ImVec2 at, ThingRef t, bool is_spawn) {
    const float d = (at.x - x) * (at.x - x) + (at.y - y) * (at.y - y);
    // An equal distance replaces the earlier find, so the order of the calls decides ties: an
    // entity on a portal's centre wins over the portal, and the spawn, considered last, wins over
    // both.
    if (d <= best) {
      best = d;
      picked = t;
      spawn = is_spawn;
      found = true;
    }
  };
  for (RecordKind k : {RecordKind::PORTAL, RecordKind::LIGHT, RecordKind::ENTITY}) {
    const size_t n = k == RecordKind::ENTITY  ? l.entities.size()
                     : k == RecordKind::LIGHT ? l.lights.size()
                                              : l.portals.size();
    for (size_t i = 0; i < n; ++i) {
      const ThingRef t{k, static_cast<int32_t>(i)};
      consider(thing_at(l, t), t, false);
    }
  }
  // The spawn has no record to refer to and passes an empty ThingRef, so callers have to look at
  // spawn before they use picked.
  consider(ImVec2(l.spawn_x * 64.0f + 32, l.spawn_y * 64.0f + 32), ThingRef{}, true);
  return found;
}

// The drag's offset snapped: to whole cells, to half cells with Shift, free with Alt.
int32_t snapped(float delta) {
  const ImGuiIO& io = ImGui::GetIO();
  // Alt wins when both keys are held. An offset of 40 becomes 64 without a key, 32 with Shift and
  // 40 with Alt.
  const float step = io.KeyAlt ? 1.0f : io.KeyShift ? 32.0f : 64.0f;
  return static_cast<int32_t>(std::lround(delta / step) * step);
}

// A step of a stroke: the stroke as a whole goes into the log when it ends.
void stroke_step(Ui& ui, const std::string& line) {
  std::string out, error;
  // Only a failure is logged here; a stroke can run a command for every cell it crosses.
  if (!ui.session.run(line, out, error)) say(ui, line + ": " + error, true);
}

void paint_cell(Ui& ui, int32_t col, int32_t row) {
  const LevelData& l = ui.session.level().level;
  const size_t cell = static_cast<size_t>(row * 32 + col);
  const std::string at = std::to_string(col) + " " + std::to_string(row) + " ";
  // This is called each frame while the button is down, so a cell that already has the wanted
  // value is skipped and a resting pointer issues nothing.
  if (ui.tool == Tool::PAINT && l.tiles[cell] != ui.paint_code) {
    stroke_step(ui, "tile " + at + std::to_string(ui.paint_code));
  } else if (ui.tool == Tool::LIGHTMAP && l.lightmap[cell] != ui.lightmap_colour) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%06X", ui.lightmap_colour);
    stroke_step(ui, "lightmap_cell " + at + colour);
  }
}

void select_press(Ui& ui, float mx, float my) {
  ThingRef picked;
  bool spawn = false;
  const bool adding = ImGui::GetIO().KeyShift;
  // With Shift the press edits the present selection; without it the new one starts empty.
  std::vector<ThingRef> now = adding ? ui.session.selection() : std::vector<ThingRef>{};
  if (!pick_thing(ui, mx, my, picked, spawn)) {
    // Empty space: a box from here.
    if (!adding) ui.session.set_selection({});
    ui.spawn_selected = false;
    // The box is only begun here; finish_box works out what it holds when the button is released.
    ui.boxing = true;
    return;
  }
  if (spawn) {
    // The spawn is not part of the session's selection, so its being selected is kept as a flag in
    // Ui.
    ui.spawn_selected = true;
    if (!adding) ui.session.set_selection({});
    ui.dragging_things = true;
    return;
  }
  ui.spawn_selected = false;
  // Shift on a selected thing takes it out, and returns before a drag can begin.
  if (adding && ui.session.is_selected(picked)) {
    now.erase(std::remove(now.begin(), now.end(), picked), now.end());
    ui.session.set_selection(now);
    return;
  }
  // A plain press on a thing already selected leaves the selection alone, so that a whole group
  // can be dragged by one of its members.
  if (!ui.session.is_selected(picked) || adding) {
    if (!adding) now.clear();
    now.push_back(picked);
    ui.session.set_selection(now);
  }
  ui.panel = Panel::SELECTION;
  ui.dragging_things = true;
}

// The things follow the pointer: the whole drag is one move from where it began, redone
// inside the open group as the pointer goes on.
void drag_things(Ui& ui, float mx, float my) {
  // The offset is taken from where the press was, not from the last frame, so slow movement is not
  // lost to the snapping: 30 units still give 0, and 40 give 64.
  const int32_t dx = snapped(mx - ui.drag_from[0]), dy = snapped(my - ui.drag_from[1]);
  if (dx == ui.drag_moved[0] && dy == ui.drag_moved[1]) return;
  const LevelData& l = ui.session.level().level;
  if (ui.spawn_selected) {
    // The spawn is stored as a cell, so it goes to the cell under the pointer, held to 0..31, and
    // keeps its angle.
    const int32_t c = std::clamp(static_cast<int32_t>(mx) / 64, 0, 31);
    const int32_t r = std::clamp(static_cast<int32_t>(my) / 64, 0, 31);
    if (c != l.spawn_x || r != l.spawn_y) {
      std::string out, error;
      ui.session.run("spawn " + std::to_string(c) + " " + std::to_string(r) + " " +
                         std::to_string(l.spawn_angle),
                     out, error);
    }
    return;
  }
  std::string out, error;
  // Only what is still to be moved is sent: with 64 already done and the pointer now at 128, the
  // command moves by 64.
  const int32_t by[2] = {dx - ui.drag_moved[0], dy - ui.drag_moved[1]};
  if (ui.session.run("move_selected " + std::to_string(by[0]) + " " + std::to_string(by[1]), out,
                     error)) {
    // The distance done grows only when the command succeeds, so after a refusal the next call
    // still counts from where the things really are.
    ui.drag_moved[0] = dx;
    ui.drag_moved[1] = dy;
  }
}

void finish_box(Ui& ui, float mx, float my) {
  // A box may begin or end outside the map, so both corners are held to its edge cells. A drag
  // from 200 to -20 gives columns 3 and 0, stored as 0 and 3 whichever way it went.
  const int32_t c0 = std::clamp(static_cast<int32_t>(std::floor(ui.drag_from[0] / 64)), 0, 31);
  const int32_t r0 = std::clamp(static_cast<int32_t>(std::floor(ui.drag_from[1] / 64)), 0, 31);
  const int32_t c1 = std::clamp(static_cast<int32_t>(std::floor(mx / 64)), 0, 31);
  const int32_t r1 = std::clamp(static_cast<int32_t>(std::floor(my / 64)), 0, 31);
  // Both corners belong to the box. It outlasts the stroke, and draw_things shows it for as long
  // as the first number is not negative.
  ui.cell_box[0] = std::min(c0, c1);
  ui.cell_box[1] = std::min(r0, r1);
  ui.cell_box[2] = std::max(c0, c1);
  ui.cell_box[3] = std::max(r0, r1);
  const std::string rect = std::to_string(ui.cell_box[0]) + " " + std::to_string(ui.cell_box[1]) +
                           " " + std::to_string(ui.cell_box[2]) + " " +
                           std::to_string(ui.cell_box[3]);
  std::string out, error;
  // Shift adds the box's things to the selection, as it does for a press on a single thing.
  ui.session.run(std::string("select ") + (ImGui::GetIO().KeyShift ? "add " : "") + "rect " + rect,
                 out, error);
  say(ui, "box " + rect + ": " + std::to_string(ui.session.selection().size()) +
              " things selected; Ctrl+C copies the cells, Ctrl+X cuts them");
}

void use_tools(Ui& ui, bool hovered) {
  const ImGuiIO& io = ImGui::GetIO();
  float mx, my;
  to_map(ui, io.MousePos, mx, my);
  // floor and not a plain cast: -10 units have to give column -1, outside the map, where a cast
  // would give column 0.
  const int32_t col = static_cast<int32_t>(std::floor(mx / 64.0f));
  const int32_t row = static_cast<int32_t>(std::floor(my / 64.0f));
  const bool inside = col >= 0 && row >= 0 && col < 32 && row < 32;
  // -1 stands for no cell, which describe_hover and draw_things test before they use the numbers.
  ui.hover_cell[0] = inside && hovered ? col : -1;
  ui.hover_cell[1] = inside && hovered ? row : -1;
  if (hovered && io.MouseWheel != 0) {
    // The pan is worked out from the size really reached, since the clamp may cut a step short. A
    // point 100 pixels from the grid's edge lies 125 away when 32 grows to 40, so the pan drops by
    // 25 and the point stays under the pointer.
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
  // Select and Camera may start beside the map; the other tools use the cell at once, as an index
  // or in a command, and need one that exists.
  if (pressed && (inside || ui.tool == Tool::SELECT || ui.tool == Tool::CAMERA)) {
    ui.stroke = true;
    ui.drag_from[0] = mx;
    ui.drag_from[1] = my;
    ui.drag_moved[0] = ui.drag_moved[1] = 0;
    // Everything run until the release falls into this group. It has to be matched by the
    // end_group below, which is why the release is handled wherever the pointer is by then.
    ui.session.begin_group();
    if (ui.tool == Tool::RECT) {
      ui.rect_from[0] = col;
      ui.rect_from[1] = row;
    } else if (ui.tool == Tool::FILL) {
      issue(ui, "fill " + std::to_string(col) + " " + std::to_string(row) + " " +
                    std::to_string(ui.paint_code));
    } else if (ui.tool == Tool::PICK) {
      ui.paint_code = ui.session.level().level.tiles[static_cast<size_t>(row * 32 + col)];
      // The tool is Paint from here on, within the same press: the pressed cell already has the
      // code and is skipped, but dragging on paints with it.
      ui.tool = Tool::PAINT;
    } else if (ui.tool == Tool::SELECT) {
      select_press(ui, mx, my);
    }
  }
  if (ui.stroke && held) {
    if (inside && (ui.tool == Tool::PAINT || ui.tool == Tool::LIGHTMAP)) paint_cell(ui, col, row);
    if (ui.tool == Tool::SELECT && ui.dragging_things &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left, 3.0f)) {
      drag_things(ui, mx, my);
    }
    if (ui.tool == Tool::CAMERA) {
      // Press where the camera stands, drag towards where it looks.
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        // The clamp comes before the cast, as a negative float has no valid unsigned value; 2047
        // is the last unit on the map.
        ui.view.x = static_cast<uint32_t>(std::clamp(mx, 0.0f, 2047.0f));
        ui.view.y = static_cast<uint32_t>(std::clamp(my, 0.0f, 2047.0f));
      } else if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, 4.0f)) {
        const float a =
            std::atan2(my - static_cast<float>(ui.view.y), mx - static_cast<float>(ui.view.x));
        // atan2 gives negative angles for the upper half, and the mask wraps them: straight up is
        // -128, which becomes 384.
        ui.view.angle = static_cast<uint32_t>(std::lround(a * 256.0f / 3.14159265f)) & 511;
      }
    }
  }
  if (ui.stroke && released) {
    std::string label;
    // A rectangle let go outside the map is dropped. Otherwise its command runs here, while the
    // group is still open.
    if (ui.tool == Tool::RECT && inside && ui.rect_from[0] >= 0) {
      issue(ui, "rect " + std::to_string(ui.rect_from[0]) + " " + std::to_string(ui.rect_from[1]) +
                    " " + std::to_string(col) + " " + std::to_string(row) + " " +
                    std::to_string(ui.paint_code));
    } else if (ui.tool == Tool::SELECT && ui.boxing) {
      finish_box(ui, mx, my);
    } else if (ui.tool == Tool::SELECT && ui.dragging_things &&
               (ui.drag_moved[0] != 0 || ui.drag_moved[1] != 0)) {
      // The label is set only for moved things and the two brushes; the other tools close the
      // group with an empty one.
      label = "drag " + std::to_string(ui.session.selection().size()) + " things by " +
              std::to_string(ui.drag_moved[0]) + " " + std::to_string(ui.drag_moved[1]);
    } else if (ui.tool == Tool::PAINT) {
      label = "paint with code " + std::to_string(ui.paint_code);
      say(ui, label);
    } else if (ui.tool == Tool::LIGHTMAP) {
      label = "paint the Lightmap";
      say(ui, label);
    }
    // The marks of the stroke are cleared whatever the tool did, so the next press starts afresh.
    ui.rect_from[0] = -1;
    ui.stroke = false;
    ui.boxing = false;
    ui.dragging_things = false;
    ui.session.end_group(label);
  }
}

// The grid's cell colours: walls in their texture's mean colour, the open codes in their
// own; the Lightmap's colours while that tool paints.
void fill_cell_pixels(Ui& ui, ImDrawList* d) {
  const LevelData& l = ui.session.level().level;
  const float c = ui.cell_px;
  for (int row = 0; row < 32; ++row) {
    for (int col = 0; col < 32; ++col) {
      const uint8_t code = l.tiles[static_cast<size_t>(row * 32 + col)];
      uint32_t colour;
      // The Lightmap's colours take the place of the tiles here, so walls are marked by an outline
      // to keep the layout readable.
      if (ui.tool == Tool::LIGHTMAP) {
        colour = l.lightmap[static_cast<size_t>(row * 32 + col)] & 0xFFFFFF;
        const ImVec2 a = to_screen(ui, col * 64.0f, row * 64.0f);
        if (is_wall_code(code))
          d->AddRect(a, ImVec2(a.x + c, a.y + c), IM_COL32(0, 0, 0, 200), 0, 0, 2.0f);
      } else if (is_wall_code(code) && code < 16) {
        colour = ui.slot_colours[code];
      } else {
        // Only the open codes are looked up here, so the zeros at the wall codes are not used.
        // Codes of 16 and up are shown in red.
        const uint32_t colours[16] = {0x202020, 0, 0,        0, 0, 0x8B5A2B, 0x5A4020, 0,
                                      0x60C0E0, 0, 0xC040C0, 0, 0, 0,        0,        0};
        colour = code < 16 ? colours[code] : 0xFF0000;
      }
      // The top byte is the alpha of the ARGB texture in draw_cells, set to opaque.
      ui.cell_pixels[static_cast<size_t>(row * 32 + col)] = colour | 0xFF000000u;
      // Doors carry a mark of their own, so that they are not taken for a wall of the
      // same shade: a closed door a bar across, an open one a bar along the side.
      if ((code == 5 || code == 6) && c >= 8 && ui.tool != Tool::LIGHTMAP) {
        const ImVec2 a = to_screen(ui, col * 64.0f, row * 64.0f);
        const ImU32 mark = IM_COL32(255, 220, 120, 255);
        if (code == 5) {
          d->AddRectFilled(ImVec2(a.x + c * 0.15f, a.y + c * 0.42f),
                           ImVec2(a.x + c * 0.85f, a.y + c * 0.58f), mark);
        } else {
          // The open door has the same bar as the closed one, but only its outline.
          d->AddRect(ImVec2(a.x + c * 0.15f, a.y + c * 0.42f),
                     ImVec2(a.x + c * 0.85f, a.y + c * 0.58f), mark);
        }
      }
    }
  }
}

void draw_things(Ui& ui, ImDrawList* d) {
  const LevelData& l = ui.session.level().level;
  const float c = ui.cell_px;
  // The circles of light stay on the map: the grid's own edge clips them.
  const ImVec2 map_a = to_screen(ui, 0, 0), map_b = to_screen(ui, 2048, 2048);
  d->PushClipRect(map_a, map_b, true);
  for (size_t i = 0; i < l.lights.size(); ++i) {
    const LightSource& s = l.lights[i];
    const ImVec2 p = to_screen(ui, static_cast<float>(s.x), static_cast<float>(s.y));
    // The radius is in map units: 128 units at 32 pixels a cell make a circle of 64 pixels.
    d->AddCircle(p, s.radius * c / 64.0f, rgb(static_cast<uint32_t>(s.color), 110), 48);
  }
  d->PopClipRect();
  // The lamps get a loop of their own after the clip is lifted, so one at the map's edge shows its
  // whole dot and no circle of light covers it.
  for (size_t i = 0; i < l.lights.size(); ++i) {
    const LightSource& s = l.lights[i];
    const ImVec2 p = to_screen(ui, static_cast<float>(s.x), static_cast<float>(s.y));
    d->AddCircleFilled(p, 5, rgb(static_cast<uint32_t>(s.color)));
    d->AddCircle(p, 5, IM_COL32(0, 0, 0, 255));
  }
  for (const EntityRecord& e : l.entities) {
    const ImVec2 p =
        to_screen(ui, static_cast<float>(entity_x(l, e)), static_cast<float>(entity_y(l, e)));
    // Three pixels at least, so that entities can still be seen when zoomed far out.
    const float r = std::max(3.0f, c * 0.3f);
    if (e.texture < 16 && ui.slot_textures[e.texture] != nullptr) {
      d->AddImage(ui.slot_textures[e.texture], ImVec2(p.x - r, p.y - r), ImVec2(p.x + r, p.y + r));
    }
    // The ring is drawn with or without a picture, so an entity whose texture slot has none still
    // shows.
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
  // This is the 3D view's camera, the one the Camera tool places and turns.
  const ImVec2 cam = to_screen(ui, static_cast<float>(ui.view.x), static_cast<float>(ui.view.y));
  d->AddCircle(cam, 4, IM_COL32(255, 255, 255, 255));
  draw_arrow(d, cam, ui.view.angle, c * 0.8f, IM_COL32(255, 255, 255, 255));
  if (ui.scene_playing) {
    const ImVec2 sc =
        to_screen(ui, static_cast<float>(ui.timeline.x), static_cast<float>(ui.timeline.y));
    draw_arrow(d, sc, static_cast<uint32_t>(ui.timeline.angle), c * 0.8f,
               IM_COL32(255, 200, 0, 255));
  }
  // The selection, the box and the rectangle under way.
  for (const ThingRef& t : ui.session.selection()) {
    const ImVec2 at = thing_at(l, t);
    d->AddCircle(to_screen(ui, at.x, at.y), std::max(8.0f, c * 0.5f), IM_COL32(255, 255, 0, 255),
                 24, 2.0f);
  }
  if (ui.spawn_selected)
    d->AddCircle(spawn, std::max(8.0f, c * 0.5f), IM_COL32(255, 255, 0, 255), 24, 2.0f);
  const auto cell_rect = [&](int32_t c0, int32_t r0, int32_t c1, int32_t r1, ImU32 colour) {
    d->AddRect(to_screen(ui, std::min(c0, c1) * 64.0f, std::min(r0, r1) * 64.0f),
               to_screen(ui, (std::max(c0, c1) + 1) * 64.0f, (std::max(r0, r1) + 1) * 64.0f),
               colour, 0, 0, 2.0f);
  };
  if (ui.cell_box[0] >= 0)
    cell_rect(ui.cell_box[0], ui.cell_box[1], ui.cell_box[2], ui.cell_box[3],
              IM_COL32(120, 200, 255, 255));
  // The preview goes away when the pointer leaves the map, where letting go issues no rectangle.
  if (ui.stroke && ui.tool == Tool::RECT && ui.rect_from[0] >= 0 && ui.hover_cell[0] >= 0)
    cell_rect(ui.rect_from[0], ui.rect_from[1], ui.hover_cell[0], ui.hover_cell[1],
              IM_COL32(255, 255, 0, 255));
  if (ui.stroke && ui.boxing) {
    // The start is kept in map units and converted each frame, so it stays on its place in the map
    // if the view is zoomed or panned during the drag.
    d->AddRect(to_screen(ui, ui.drag_from[0], ui.drag_from[1]), ImGui::GetIO().MousePos,
               IM_COL32(120, 200, 255, 255));
  }
  // Where a paste would go.
  const LevelClip& clip = ui.session.clipboard();
  // Shown while Ctrl is held, with the clip's top left cell under the pointer; the -1 is there
  // because cell_rect counts its last cell in.
  if (!clip.empty() && ui.hover_cell[0] >= 0 && ImGui::GetIO().KeyCtrl)
    cell_rect(ui.hover_cell[0], ui.hover_cell[1], ui.hover_cell[0] + clip.columns - 1,
              ui.hover_cell[1] + clip.rows - 1, IM_COL32(120, 255, 160, 200));
}

// What lies under the pointer, for the status line.
void describe_hover(Ui& ui) {
  if (ui.hover_cell[0] < 0) {
    ui.hover_text.clear();
    return;
  }
  const LevelData& l = ui.session.level().level;
  const size_t cell = static_cast<size_t>(ui.hover_cell[1] * 32 + ui.hover_cell[0]);
  const uint8_t code = l.tiles[cell];
  static const char* const open_codes[16] = {
      "floor", "", "", "", "", "door", "open door", "", "glass", "", "portal", "", "", "", "", ""};
  // The test for 16 has to come first, as the table ends there. An empty name means a wall, which
  // is named after its texture slot.
  const std::string what = code >= 16 ? "?"
                           : open_codes[code][0] != 0
                               ? open_codes[code]
                               : "wall of " + slot_name(code, ui.session.slot_source());
  char text[160];
  std::snprintf(text, sizeof text, "cell (%d, %d)  code %d %s  lightmap 0x%06X", ui.hover_cell[0],
                ui.hover_cell[1], code, what.c_str(), l.lightmap[cell] & 0xFFFFFF);
  ui.hover_text = text;
}

}  // namespace

// Draws the grid with SDL from what draw_map stored in Ui: the pixels, the pan, the cell size and
// the clip. The texture is made at the first call and then kept, with only its pixels replaced.
void draw_cells(Ui& ui) {
  if (ui.cells_texture == nullptr) {
    ui.cells_texture = SDL_CreateTexture(ui.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, 32, 32);
    // Nearest scaling keeps the cells' edges sharp, where a smoothing one would blend neighbouring
    // cells.
    SDL_SetTextureScaleMode(ui.cells_texture, SDL_ScaleModeNearest);
  }
  // The last argument is the length of a row in bytes: 32 pixels of 4 bytes each.
  SDL_UpdateTexture(ui.cells_texture, nullptr, ui.cell_pixels, 32 * 4);
  const SDL_FRect grid{ui.map_x + ui.pan_x, ui.map_y + ui.pan_y, 32 * ui.cell_px, 32 * ui.cell_px};
  SDL_RenderSetClipRect(ui.renderer, &ui.map_clip);
  SDL_RenderCopyF(ui.renderer, ui.cells_texture, nullptr, &grid);
  SDL_SetRenderDrawColor(ui.renderer, 70, 70, 70, 255);
  // 32 cells need 33 lines each way, the last one closing the right and bottom edges.
  for (int i = 0; i <= 32; ++i) {
    const float at_x = grid.x + i * ui.cell_px, at_y = grid.y + i * ui.cell_px;
    SDL_RenderDrawLineF(ui.renderer, at_x, grid.y, at_x, grid.y + grid.h);
    SDL_RenderDrawLineF(ui.renderer, grid.x, at_y, grid.x + grid.w, at_y);
  }
  // The clip belongs to the renderer and would otherwise cut off whatever is drawn next.
  SDL_RenderSetClipRect(ui.renderer, nullptr);
}

void draw_map(Ui& ui) {
  const Box& box = ui.layout.grid;
  begin_part("Map", box, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ui.map_x = origin.x;
  ui.map_y = origin.y;
  // The lower limit of 16 keeps the size valid in a tiny window, as Dear ImGui does not accept an
  // invisible button of size zero.
  ui.map_w = std::max(16.0f, box.w - 2 * BOX_PADDING);
  ui.map_h = std::max(16.0f, box.h - 2 * BOX_PADDING);
  // This comes after the map's place and size are stored, so that they are this frame's values
  // when the view is fitted.
  if (!ui.view_fitted) zoom_to_fit(ui);
  // The button covers the grid and takes both mouse buttons, so a drag on the map is not taken as
  // a drag of the window.
  ImGui::InvisibleButton("grid", ImVec2(ui.map_w, ui.map_h),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  const bool hovered = ImGui::IsItemHovered();
  // A click on the map takes the focus away from the 3D view.
  if (ImGui::IsItemClicked()) ui.view_focus = false;
  use_tools(ui, hovered);
  describe_hover(ui);

  ImDrawList* d = ImGui::GetWindowDrawList();
  d->PushClipRect(origin, ImVec2(origin.x + ui.map_w, origin.y + ui.map_h), true);
  // The cells are one pixel each of a 32x32 picture that SDL enlarges under the window's
  // controls (see draw_cells): the software renderer scales a picture many times faster
  // than it fills a thousand of Dear ImGui's triangles pairs, and the grid is most of the
  // window.
  ui.map_clip = SDL_Rect{static_cast<int>(origin.x), static_cast<int>(origin.y),
                         static_cast<int>(ui.map_w), static_cast<int>(ui.map_h)};
  fill_cell_pixels(ui, d);
  draw_things(ui, d);
  d->PopClipRect();
  ImGui::End();
}
