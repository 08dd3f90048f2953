// The grid's and the 3D view's places: the whole map in view, a cell or the selection in
// the middle, the camera back on the spawn, a finding's thing, and the cell in front of
// the camera where new things go.
#include <algorithm>
#include <cmath>

#include "level/level_layout.h"
#include "math/int_ops.h"
#include "murov_edit/ui/editor_ui.h"
#include "state/tile_map.h"

// Moves the grid, the 3D camera and the selection by writing into the Ui. The grid places a cell
// at the pan plus its column or row times cell_px, so fitting sets zoom and pan together while
// centring changes the pan alone. Going to the selection and selecting a finding both end in
// centre_on, which ignores a negative column or row. The camera works in map units, 64 to a cell.
void zoom_to_fit(Ui& ui) {
  if (ui.map_w <= 0 || ui.map_h <= 0) return;
  // Whole pixels per cell, held between 6 and 80: an 800 by 640 view gives 640 / 32 = 20, then
  // pans of 80 and 0.
  ui.cell_px = std::clamp(std::floor(std::min(ui.map_w, ui.map_h) / 32.0f), 6.0f, 80.0f);
  ui.pan_x = (ui.map_w - 32 * ui.cell_px) / 2;
  ui.pan_y = (ui.map_h - 32 * ui.cell_px) / 2;
  ui.view_fitted = true;
}

void centre_on(Ui& ui, int32_t column, int32_t row) {
  if (column < 0 || row < 0) return;
  ui.pan_x = ui.map_w / 2 - (column + 0.5f) * ui.cell_px;
  ui.pan_y = ui.map_h / 2 - (row + 0.5f) * ui.cell_px;
}

void go_to_selection(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  const std::vector<ThingRef>& s = ui.session.selection();
  if (s.empty()) {
    if (ui.spawn_selected) centre_on(ui, l.spawn_x, l.spawn_y);
    return;
  }
  int64_t sx = 0, sy = 0;
  for (const ThingRef& t : s) {
    const size_t i = static_cast<size_t>(t.index);
    if (t.kind == RecordKind::ENTITY) {
      // Entity coordinates depend on the level's version, so they are converted to map units
      // before they join the sum.
      sx += entity_map_units(l.version, l.entities[i].x);
      sy += entity_map_units(l.version, l.entities[i].y);
    } else if (t.kind == RecordKind::LIGHT) {
      sx += l.lights[i].x;
      sy += l.lights[i].y;
    } else {
      // A portal stores only its cell, so the cell's middle stands for it.
      sx += l.portals[i].cell_x * CELL_SIZE + CELL_SIZE / 2;
      sy += l.portals[i].cell_y * CELL_SIZE + CELL_SIZE / 2;
    }
  }
  // The mean is taken before the cell: with 64-unit cells, lights at x 96 and 224 average 160,
  // which is column 2.
  const int64_t n = static_cast<int64_t>(s.size());
  centre_on(ui, static_cast<int32_t>(sx / n / CELL_SIZE), static_cast<int32_t>(sy / n / CELL_SIZE));
}

void reset_camera(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  ui.view.x = l.spawn_x * 64u + 32u;
  ui.view.y = l.spawn_y * 64u + 32u;
  ui.view.angle = l.spawn_angle & 511u;
}

void select_finding(Ui& ui, const Finding& f) {
  if (f.has_thing) {
    switch (f.thing) {
      case RecordKind::ENTITY:
      case RecordKind::PORTAL:
      case RecordKind::LIGHT:
        ui.session.set_selection({ThingRef{f.thing, f.index}});
        ui.spawn_selected = false;
        ui.panel = Panel::SELECTION;
        break;
      case RecordKind::EVENT:
        ui.selected_event = f.index;
        ui.panel = Panel::SCENE;
        break;
      case RecordKind::TEXT:
        ui.selected_text = f.index;
        ui.panel = Panel::SCENE;
        break;
    }
  }
  centre_on(ui, f.column, f.row);
}

void cell_in_front(const Ui& ui, int32_t& column, int32_t& row) {
  const LevelData& l = ui.session.level().level;
  const double a = static_cast<double>(ui.view.angle & 511) * 3.14159265358979 / 256.0;
  // The camera's own cell, kept off the map's border, is the answer when neither cell ahead is
  // open.
  column = std::clamp(static_cast<int32_t>(ui.view.x) / CELL_SIZE, 1, MAP_SIZE - 2);
  row = std::clamp(static_cast<int32_t>(ui.view.y) / CELL_SIZE, 1, MAP_SIZE - 2);
  // A cell and a half ahead, or one ahead, when it is open: there the 3D view shows it.
  for (double ahead : {96.0, 64.0}) {
    // From x = 224 (column 3) at angle 0, 96 units ahead gives column 5 and 64 ahead gives column
    // 4.
    const int32_t c = static_cast<int32_t>(std::floor((ui.view.x + std::cos(a) * ahead) / 64));
    const int32_t r = static_cast<int32_t>(std::floor((ui.view.y + std::sin(a) * ahead) / 64));
    if (c < 1 || r < 1 || c > MAP_SIZE - 2 || r > MAP_SIZE - 2) continue;
    if (is_open_tile(l.tiles[static_cast<size_t>(r * MAP_SIZE + c)])) {
      column = c;
      row = r;
      return;
    }
  }
}
