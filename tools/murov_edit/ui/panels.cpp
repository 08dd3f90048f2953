// The panels around the grid: the menu, the tools and the palette, the 3D view with its
// light and scene controls, the inspector, the level's settings, the scene, the
// textures and the problems; and the file dialogs. Every change is a command.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imgui.h"
#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_words.h"

namespace {

namespace fs = std::filesystem;

constexpr float RIGHT_X = 850, VIEW_TOP = 22;
constexpr ImGuiWindowFlags FIXED = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;

const char* const CODE_NAMES[16] = {
    "empty", "wall 1", "wall 2", "wall 3",  "wall 4",  "door",    "open door", "wall 7",
    "glass", "wall 9", "portal", "wall 11", "wall 12", "wall 13", "wall 14",   "wall 15"};

std::string hex_colour(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", c & 0xFFFFFF);
  return text;
}

// An integer field that issues its command when the edit is done.
void int_field(Ui& ui, const char* label, int32_t value, const std::string& command_head) {
  int v = value;
  ImGui::SetNextItemWidth(120);
  ImGui::InputInt(label, &v, 1, 8);
  if ((ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) &&
      v != value) {
    issue(ui, command_head + " " + std::to_string(v));
  }
}

void colour_field(Ui& ui, const char* label, uint32_t value, const std::string& command_head) {
  float c[3] = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                (value & 0xFF) / 255.0f};
  ImGui::ColorEdit3(label, c, ImGuiColorEditFlags_NoInputs);
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    const uint32_t v = static_cast<uint32_t>(c[0] * 255 + 0.5f) << 16 |
                       static_cast<uint32_t>(c[1] * 255 + 0.5f) << 8 |
                       static_cast<uint32_t>(c[2] * 255 + 0.5f);
    if (v != (value & 0xFFFFFF)) issue(ui, command_head + " " + hex_colour(v));
  }
}

void name_combo(Ui& ui, const char* label, const NameValue* table, uint32_t value,
                const std::string& command_head) {
  const char* current = name_of(table, value);
  ImGui::SetNextItemWidth(140);
  if (ImGui::BeginCombo(label, current != nullptr ? current : std::to_string(value).c_str())) {
    for (const NameValue* n = table; n->name != nullptr; ++n) {
      if (ImGui::Selectable(n->name, n->value == value) && n->value != value) {
        issue(ui, command_head + " " + n->name);
      }
    }
    ImGui::EndCombo();
  }
}

void inspect_entity(Ui& ui, const LevelData& l, int32_t i) {
  const EntityRecord& e = l.entities[static_cast<size_t>(i)];
  const std::string head = "set entity " + std::to_string(i) + " ";
  ImGui::Text("entity %d", i);
  int_field(ui, "x", entity_map_units(l.version, e.x), head + "x");
  int_field(ui, "y", entity_map_units(l.version, e.y), head + "y");
  int_field(ui, "texture", static_cast<int32_t>(e.texture), head + "texture");
  float scale = static_cast<float>(e.scale) / 65536.0f;
  ImGui::SetNextItemWidth(120);
  ImGui::InputFloat("scale", &scale, 0.125f, 0.5f, "%.4f");
  if (ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", scale);
    issue(ui, head + "scale " + text);
  }
  const EntityBehaviour b = decode_behaviour(e.behaviour);
  name_combo(ui, "kind", ENTITY_KIND_NAMES, b.kind, head + "kind");
  int_field(ui, "health", static_cast<int32_t>(b.health), head + "health");
  int_field(ui, "speed", static_cast<int32_t>(b.speed), head + "speed");
  int_field(ui, "sight", static_cast<int32_t>(b.sight_cells), head + "sight_cells");
}

void inspect_portal(Ui& ui, const LevelData& l, int32_t i) {
  const PortalRecord& p = l.portals[static_cast<size_t>(i)];
  const std::string head = "set portal " + std::to_string(i) + " ";
  ImGui::Text("portal %d at cell (%d, %d)", i, p.cell_x, p.cell_y);
  static char name[64];
  static int32_t editing = -1;
  if (editing != i || !ImGui::IsAnyItemActive()) {
    const std::string quoted = quote_bytes(p.level_name, PORTAL_NAME_SIZE);
    std::snprintf(name, sizeof name, "%s", quoted.substr(1, quoted.size() - 2).c_str());
    editing = i;
  }
  ImGui::SetNextItemWidth(200);
  ImGui::InputText("destination file", name, sizeof name);
  if (ImGui::IsItemDeactivatedAfterEdit()) issue(ui, head + "level_name \"" + name + "\"");
  int dest[2] = {p.dest_x, p.dest_y};
  ImGui::SetNextItemWidth(160);
  ImGui::InputInt2("destination cell", dest);
  if (ImGui::IsItemDeactivatedAfterEdit())
    issue(ui, head + "dest " + std::to_string(dest[0]) + " " + std::to_string(dest[1]));
  int_field(ui, "arrival angle", p.dest_angle, head + "dest_angle");
  bool fade = p.fade != 0;
  if (ImGui::Checkbox("fade", &fade)) issue(ui, head + "fade " + (fade ? "1" : "0"));
}

void inspect_light(Ui& ui, const LevelData& l, int32_t i) {
  const LightSource& s = l.lights[static_cast<size_t>(i)];
  const std::string head = "set light " + std::to_string(i) + " ";
  ImGui::Text("light %d", i);
  int_field(ui, "x", s.x, head + "x");
  int_field(ui, "y", s.y, head + "y");
  name_combo(ui, "type", LIGHT_TYPE_NAMES, static_cast<uint32_t>(s.type), head + "type");
  const char* names[3] = {"on", "shadows", "flicker"};
  for (int bit = 0; bit < 3; ++bit) {
    bool set = (s.flags >> bit) & 1;
    if (bit > 0) ImGui::SameLine();
    if (ImGui::Checkbox(names[bit], &set)) {
      issue(ui, head + "flags " + std::to_string(static_cast<uint32_t>(s.flags) ^ (1u << bit)));
    }
  }
  int_field(ui, "radius", s.radius, head + "radius");
  int_field(ui, "intensity", s.intensity, head + "intensity");
  colour_field(ui, "colour", static_cast<uint32_t>(s.color), head + "color");
}

void draw_inspector(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  const auto within = [&](size_t n) {
    return ui.selected_index >= 0 && static_cast<size_t>(ui.selected_index) < n;
  };
  if (ui.selected == Selected::ENTITY && within(l.entities.size())) {
    inspect_entity(ui, l, ui.selected_index);
  } else if (ui.selected == Selected::PORTAL && within(l.portals.size())) {
    inspect_portal(ui, l, ui.selected_index);
  } else if (ui.selected == Selected::LIGHT && within(l.lights.size())) {
    inspect_light(ui, l, ui.selected_index);
  } else if (ui.selected == Selected::SPAWN) {
    ImGui::Text("spawn");
    const std::string at = std::to_string(l.spawn_x) + " " + std::to_string(l.spawn_y);
    int_field(ui, "angle", l.spawn_angle, "spawn " + at);
  } else {
    ImGui::TextWrapped("Select a thing on the grid with the Select tool. Add one here:");
    if (ui.hover_cell[0] < 0) ImGui::TextDisabled("(at the centre of the view's camera cell)");
  }
  ImGui::Separator();
  const std::string cell = std::to_string(ui.view.x / 64) + " " + std::to_string(ui.view.y / 64);
  if (ImGui::Button("Add entity")) {
    if (issue(ui, "entity cell " + cell + " texture 13 kind enemy")) {
      ui.selected = Selected::ENTITY;
      ui.selected_index = static_cast<int32_t>(l.entities.size()) - 1;
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Add light")) {
    if (issue(ui, "light cell " + cell + " radius 256 intensity 200")) {
      ui.selected = Selected::LIGHT;
      ui.selected_index = static_cast<int32_t>(l.lights.size()) - 1;
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Add portal")) {
    if (issue(ui, "portal cell " + cell + " level_name \"map.dat\" dest 2 2")) {
      ui.selected = Selected::PORTAL;
      ui.selected_index = static_cast<int32_t>(l.portals.size()) - 1;
    }
  }
  ImGui::TextDisabled("(at the 3D camera's cell; Ctrl+D duplicates, Delete deletes)");
}

void draw_level_settings(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  int_field(ui, "version", l.version, "version");
  int spawn[3] = {l.spawn_x, l.spawn_y, l.spawn_angle};
  ImGui::SetNextItemWidth(200);
  ImGui::InputInt3("spawn column, row, angle", spawn);
  if (ImGui::IsItemDeactivatedAfterEdit())
    issue(ui, "spawn " + std::to_string(spawn[0]) + " " + std::to_string(spawn[1]) + " " +
                  std::to_string(spawn[2]));
  colour_field(ui, "ceiling colour", l.ceiling_color, "ceiling_color");
  ImGui::SameLine();
  colour_field(ui, "floor colour", l.floor_color, "floor_color");
  bool autostart = l.scene_flags & 1;
  if (ImGui::Checkbox("scene starts with the level", &autostart))
    issue(ui, std::string("scene_flags ") + (autostart ? "1" : "0"));
  if (!version_has_lights(l.version)) return;
  const LightConfig& c = l.light_config;
  name_combo(ui, "light mode", LIGHT_MODE_NAMES, c.light_mode, "light_mode");
  int_field(ui, "ambient", static_cast<int32_t>(c.ambient_level), "ambient_level");
  bool on = c.flashlight_on != 0;
  if (ImGui::Checkbox("flashlight on", &on))
    issue(ui, std::string("flashlight_on ") + (on ? "1" : "0"));
  int_field(ui, "flashlight range", static_cast<int32_t>(c.flashlight_range), "flashlight_range");
  int_field(ui, "flashlight intensity", static_cast<int32_t>(c.flashlight_intensity),
            "flashlight_intensity");
  int_field(ui, "flashlight cone", static_cast<int32_t>(c.flashlight_cone), "flashlight_cone");
  float lm[3] = {((ui.lightmap_colour >> 16) & 0xFF) / 255.0f,
                 ((ui.lightmap_colour >> 8) & 0xFF) / 255.0f, (ui.lightmap_colour & 0xFF) / 255.0f};
  if (ImGui::ColorEdit3("Lightmap brush", lm)) {
    ui.lightmap_colour = static_cast<uint32_t>(lm[0] * 255 + 0.5f) << 16 |
                         static_cast<uint32_t>(lm[1] * 255 + 0.5f) << 8 |
                         static_cast<uint32_t>(lm[2] * 255 + 0.5f);
    ui.tool = Tool::LIGHTMAP;
  }
}

void draw_scene(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  if (!version_has_scene(l.version)) {
    ImGui::TextWrapped("Scenes need version 4 or later.");
    return;
  }
  const bool play = ImGui::Button(ui.scene_playing ? "Stop (Esc)" : "Play");
  spot(ui, "scene play");
  if (play) {
    if (ui.scene_playing) {
      ui.scene_playing = false;
    } else if (start_timeline(ui.timeline, l, static_cast<int32_t>(ui.view.x),
                              static_cast<int32_t>(ui.view.y),
                              static_cast<int32_t>(ui.view.angle))) {
      ui.scene_playing = true;
    }
  }
  ImGui::SameLine();
  // What the game would play and where it would go, which the 3D view cannot show.
  const SceneTimeline& t = ui.timeline;
  if (ui.scene_playing) {
    ImGui::Text("frame %d", t.scene.scene_clock);
    if (t.sound >= 0) {
      const char* name = t.scene.scene_texts[t.sound].text;
      ImGui::Text("sound %.*s%s", static_cast<int>(strnlen(name, SCENE_TEXT_SIZE)), name,
                  t.sound_loop ? " (loop)" : "");
    }
  } else if (t.portal >= 0) {
    ImGui::Text("left through portal %d", t.portal);
  }
  ImGui::BeginChild("events", ImVec2(300, 200), true);
  for (size_t i = 0; i < l.events.size(); ++i) {
    const std::string line = event_line(l.events[i]).substr(6);
    if (ImGui::Selectable((line + "##e" + std::to_string(i)).c_str(),
                          ui.selected_event == static_cast<int32_t>(i))) {
      ui.selected_event = static_cast<int32_t>(i);
    }
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("event edit", ImVec2(0, 200));
  const int32_t e = ui.selected_event;
  if (ImGui::Button("Add event")) {
    const uint32_t time = l.events.empty() ? 0 : l.events.back().time;
    issue(ui, "event " + std::to_string(time) + " wait frames 0");
    ui.selected_event = static_cast<int32_t>(ui.session.level().level.events.size()) - 1;
  }
  if (e >= 0 && static_cast<size_t>(e) < l.events.size()) {
    const SceneEvent& ev = l.events[static_cast<size_t>(e)];
    const std::string head = "set event " + std::to_string(e) + " ";
    ImGui::SameLine();
    if (ImGui::Button("Delete")) issue(ui, "delete event " + std::to_string(e));
    ImGui::SameLine();
    if (ImGui::ArrowButton("up", ImGuiDir_Up) && e > 0) {
      if (issue(ui, "reorder event " + std::to_string(e) + " " + std::to_string(e - 1)))
        --ui.selected_event;
    }
    ImGui::SameLine();
    if (ImGui::ArrowButton("down", ImGuiDir_Down) && static_cast<size_t>(e) + 1 < l.events.size()) {
      if (issue(ui, "reorder event " + std::to_string(e) + " " + std::to_string(e + 1)))
        ++ui.selected_event;
    }
    if (static_cast<size_t>(e) < ui.session.level().level.events.size()) {
      int_field(ui, "time", ev.time, head + "time");
      name_combo(ui, "type", SCENE_EVENT_NAMES, ev.type, head + "type");
      const int32_t args[4] = {0, ev.arg1, ev.arg2, ev.arg3};
      for (const EventArgName* a = event_arg_names(ev.type); a->name != nullptr; ++a) {
        int_field(ui, a->name, args[a->arg], head + a->name);
      }
    }
  }
  ImGui::EndChild();
  ImGui::Text("Texts");
  for (size_t i = 0; i < l.texts.size(); ++i) {
    const std::string quoted = quote_bytes(l.texts[i].text, SCENE_TEXT_SIZE);
    char text[512];
    std::snprintf(text, sizeof text, "%s", quoted.substr(1, quoted.size() - 2).c_str());
    ImGui::SetNextItemWidth(520);
    ImGui::InputText(("##t" + std::to_string(i)).c_str(), text, sizeof text);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      issue(ui, "set text " + std::to_string(i) + " \"" + text + "\"");
    }
    ImGui::SameLine();
    ImGui::Text("%zu", i);
    ImGui::SameLine();
    if (ImGui::SmallButton(("x##d" + std::to_string(i)).c_str()))
      issue(ui, "delete text " + std::to_string(i));
  }
  if (ImGui::Button("Add text")) issue(ui, "text " + std::to_string(l.texts.size()) + " \"\"");
}

void draw_textures(Ui& ui) {
  for (int s = 0; s < 16; ++s) {
    if (s % 8 != 0) ImGui::SameLine();
    ImGui::PushID(s);
    if (ImGui::ImageButton(ui.slot_textures[s], ImVec2(56, 56), ImVec2(0, 0), ImVec2(1, 1),
                           ui.selected_slot == s ? 3 : 1)) {
      ui.selected_slot = s;
    }
    ImGui::PopID();
  }
  ImGui::Text("slot %d", ui.selected_slot);
  ImGui::SetNextItemWidth(360);
  ImGui::InputText("PNG file", ui.texture_input, sizeof ui.texture_input);
  ImGui::SameLine();
  if (ImGui::Button("Import")) {
    issue(ui, "texture " + std::to_string(ui.selected_slot) + " " + ui.texture_input);
  }
  ImGui::Text("pack: %s%s", ui.session.texture_pack_path().c_str(),
              ui.session.textures_dirty() ? " (changed)" : "");
  if (ImGui::Button("Save pack")) issue(ui, "save_textures");
}

void draw_problems(Ui& ui) {
  if (ui.findings.empty()) ImGui::TextDisabled("No problems.");
  for (size_t i = 0; i < ui.findings.size(); ++i) {
    const Finding& f = ui.findings[i];
    const std::string label = (f.kind == FindingKind::LOADER ? "loader: " : "") + f.text;
    if (ImGui::Selectable((label + "##p" + std::to_string(i)).c_str())) select_finding(ui, f);
  }
}

void draw_view(Ui& ui) {
  ImGui::SetNextWindowPos(ImVec2(RIGHT_X, VIEW_TOP));
  ImGui::SetNextWindowSize(ImVec2(656, 540));
  ImGui::Begin("3D view", nullptr, FIXED | ImGuiWindowFlags_NoTitleBar);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ui.view_x = at.x;
  ui.view_y = at.y;
  ImGui::InvisibleButton("frame", ImVec2(640, 480));
  if (ImGui::IsItemClicked()) ui.view_focus = true;
  ImDrawList* d = ImGui::GetWindowDrawList();
  if (!ui.frame_valid) {
    d->AddRectFilled(at, ImVec2(at.x + 640, at.y + 480), IM_COL32(0, 0, 0, 255));
    const std::string& why = ui.session.preview().failure;
    d->AddText(
        ImVec2(at.x + 12, at.y + 12), IM_COL32(255, 120, 120, 255),
        (why.empty() ? std::string("starting the preview server...") : why + "; starting a new one")
            .c_str());
  }
  if (ui.view_focus) d->AddRect(at, ImVec2(at.x + 640, at.y + 480), IM_COL32(255, 255, 0, 255));
  ImGui::Text("light mode:");
  const char* modes[4] = {"level's", "0 flat", "1 lightmap", "2 dynamic"};
  for (int m = -1; m <= 2; ++m) {
    ImGui::SameLine();
    if (ImGui::RadioButton(modes[m + 1], ui.view.light_mode == m)) ui.view.light_mode = m;
  }
  ImGui::SameLine();
  ImGui::Checkbox("run lights", &ui.lights_running);
  ImGui::SameLine();
  ImGui::Text("frame %u", ui.view.light_frame);
  ImGui::Text("camera %u, %u angle %u (click the view, then W/A/S/D and the arrows)", ui.view.x,
              ui.view.y, ui.view.angle);
  ImGui::End();
}

}  // namespace

std::string entity_line_text(const LevelData& l, int32_t i) {
  return entity_line(l.entities[static_cast<size_t>(i)], l.version);
}

std::string light_line_text(const LevelData& l, int32_t i) {
  return light_line(l.lights[static_cast<size_t>(i)]);
}

void spot(Ui& ui, const std::string& name) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  ui.spots[name] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool issue(Ui& ui, const std::string& line) {
  std::string out, error;
  if (!ui.session.run(line, out, error)) {
    ui.status = line + ": " + error;
    return false;
  }
  ui.status = out.empty() ? line : out;
  return true;
}

void select_finding(Ui& ui, const Finding& f) {
  if (f.has_thing) {
    switch (f.thing) {
      case RecordKind::ENTITY:
        ui.selected = Selected::ENTITY;
        break;
      case RecordKind::PORTAL:
        ui.selected = Selected::PORTAL;
        break;
      case RecordKind::LIGHT:
        ui.selected = Selected::LIGHT;
        break;
      case RecordKind::EVENT:
        ui.selected_event = f.index;
        break;
      case RecordKind::TEXT:
        ui.selected_text = f.index;
        break;
    }
    ui.selected_index = f.index;
  }
  centre_on(ui, f.column, f.row);
}

void draw_tools(Ui& ui) {
  ImGui::SetNextWindowPos(ImVec2(0, 22));
  ImGui::SetNextWindowSize(ImVec2(200, 918));
  ImGui::Begin("Tools", nullptr, FIXED | ImGuiWindowFlags_NoTitleBar);
  const char* names[7] = {"Paint", "Rect", "Fill", "Pick", "Select", "Lightmap", "Camera"};
  for (int t = 0; t < 7; ++t) {
    if (ImGui::RadioButton(names[t], ui.tool == static_cast<Tool>(t)))
      ui.tool = static_cast<Tool>(t);
    spot(ui, std::string("tool ") + names[t]);
    if (t % 2 == 0 && t < 6) ImGui::SameLine(100);
  }
  ImGui::Separator();
  ImGui::Text("Tile code: %d %s", ui.paint_code,
              ui.paint_code < 16 ? CODE_NAMES[ui.paint_code] : "");
  for (int code = 0; code < 16; ++code) {
    if (code % 4 != 0) ImGui::SameLine();
    ImGui::PushID(code);
    const bool wall = code != 0 && code != 5 && code != 6 && code != 8 && code != 10;
    bool clicked;
    if (wall && ui.slot_textures[code] != nullptr) {
      clicked = ImGui::ImageButton(ui.slot_textures[code], ImVec2(32, 32), ImVec2(0, 0),
                                   ImVec2(1, 1), ui.paint_code == code ? 3 : 1);
    } else {
      const ImVec4 colours[5] = {ImVec4(0.12f, 0.12f, 0.12f, 1), ImVec4(0.55f, 0.35f, 0.17f, 1),
                                 ImVec4(0.35f, 0.25f, 0.12f, 1), ImVec4(0.38f, 0.75f, 0.88f, 1),
                                 ImVec4(0.75f, 0.25f, 0.75f, 1)};
      const int k = code == 0 ? 0 : code == 5 ? 1 : code == 6 ? 2 : code == 8 ? 3 : 4;
      clicked = ImGui::ColorButton(CODE_NAMES[code], colours[k], 0, ImVec2(38, 38));
    }
    if (clicked) {
      ui.paint_code = static_cast<uint8_t>(code);
      if (ui.tool != Tool::RECT && ui.tool != Tool::FILL) ui.tool = Tool::PAINT;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%d: %s", code, CODE_NAMES[code]);
    ImGui::PopID();
  }
  ImGui::Separator();
  ImGui::TextWrapped("Left button: the tool. Right drag: pan. Wheel: zoom.");
  ImGui::Separator();
  ImGui::Text("Undo history");
  ImGui::BeginChild("history", ImVec2(0, 0), true);
  const auto& steps = ui.session.undo_steps();
  for (size_t i = steps.size() > 200 ? steps.size() - 200 : 0; i < steps.size(); ++i) {
    const std::string& t = steps[i].text;
    ImGui::TextUnformatted(t.substr(0, t.find('\n')).c_str());
  }
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::End();
}

void draw_panels(Ui& ui) {
  draw_view(ui);
  ImGui::SetNextWindowPos(ImVec2(RIGHT_X, VIEW_TOP + 540));
  ImGui::SetNextWindowSize(ImVec2(656, 378));
  ImGui::Begin("Panels", nullptr, FIXED | ImGuiWindowFlags_NoTitleBar);
  // The panels as a row of buttons rather than a tab bar: one plain click switches.
  if (ui.checked_revision != ui.session.revision()) {
    ui.checked_revision = ui.session.revision();
    ui.findings = check_loader(ui.session.level());
    const std::vector<Finding> map = check_map(ui.session.level(), ui.session.folder());
    ui.findings.insert(ui.findings.end(), map.begin(), map.end());
  }
  const std::string problems = "Problems (" + std::to_string(ui.findings.size()) + ")";
  const char* names[5] = {"Inspector", "Level", "Scene", "Textures", problems.c_str()};
  const char* spots[5] = {"tab Inspector", "tab Level", "tab Scene", "tab Textures",
                          "tab Problems"};
  for (int p = 0; p < 5; ++p) {
    if (p > 0) ImGui::SameLine();
    const bool current = ui.panel == p;
    if (current)
      ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(names[p])) ui.panel = p;
    if (current) ImGui::PopStyleColor();
    spot(ui, spots[p]);
  }
  ImGui::Separator();
  switch (ui.panel) {
    case 0:
      draw_inspector(ui);
      break;
    case 1:
      draw_level_settings(ui);
      break;
    case 2:
      draw_scene(ui);
      break;
    case 3:
      draw_textures(ui);
      break;
    default:
      draw_problems(ui);
      break;
  }
  ImGui::End();
}

void draw_menu(Ui& ui) {
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("File")) {
    if (ImGui::MenuItem("New", "Ctrl+N")) request_new(ui);
    if (ImGui::MenuItem("Open...", "Ctrl+O")) {
      ui.ask_path = true;
      ui.path_for_save = false;
    }
    if (ImGui::BeginMenu("Recent", !ui.recent.empty())) {
      for (const std::string& r : ui.recent) {
        if (ImGui::MenuItem(r.c_str())) request_open(ui, r);
      }
      ImGui::EndMenu();
    }
    if (ImGui::MenuItem("Save", "Ctrl+S")) {
      if (ui.session.path().empty()) {
        ui.ask_path = true;
        ui.path_for_save = true;
      } else {
        save_now(ui, "", false);
      }
    }
    if (ImGui::MenuItem("Save As...", "Ctrl+Shift+S")) {
      ui.ask_path = true;
      ui.path_for_save = true;
    }
    if (ImGui::MenuItem("Export episode...")) ui.export_dialog.ask = true;
    ImGui::Separator();
    if (ImGui::MenuItem("Quit")) request_quit(ui);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Edit")) {
    if (ImGui::MenuItem("Undo", "Ctrl+Z", false, ui.session.can_undo())) ui.session.undo();
    if (ImGui::MenuItem("Redo", "Ctrl+Y", false, ui.session.can_redo())) ui.session.redo();
    ImGui::EndMenu();
  }
  if (ImGui::MenuItem("Play from here")) play_from_here(ui);
  spot(ui, "play");
  ImGui::EndMainMenuBar();
}

void request_new(Ui& ui) {
  if (ui.session.dirty()) {
    ui.pending = Pending::NEW;
    ui.ask_save = true;
    return;
  }
  ui.session.new_level();
  ui.selected = Selected::NONE;
}

void request_open(Ui& ui, const std::string& path) {
  if (ui.session.dirty()) {
    ui.pending = Pending::OPEN;
    ui.pending_path = path;
    ui.ask_save = true;
    return;
  }
  open_now(ui, path);
}

void request_quit(Ui& ui) {
  if (ui.session.dirty()) {
    ui.pending = Pending::QUIT;
    ui.ask_save = true;
    return;
  }
  ui.running = false;
}

std::string editor_data_dir() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const fs::path dir = data != nullptr && data[0] != 0 ? fs::path(data)
                       : home != nullptr               ? fs::path(home) / ".local" / "share"
                                                       : fs::temp_directory_path();
  return (dir / "murov-edit").string();
}

void remember_recent(Ui& ui, const std::string& path) {
  std::error_code ec;
  const std::string full = fs::absolute(path, ec).string();
  ui.recent.erase(std::remove(ui.recent.begin(), ui.recent.end(), full), ui.recent.end());
  ui.recent.insert(ui.recent.begin(), full);
  if (ui.recent.size() > 8) ui.recent.resize(8);
  fs::create_directories(editor_data_dir(), ec);
  std::ofstream out(editor_data_dir() + "/recent.txt");
  for (const std::string& r : ui.recent) out << r << "\n";
}

void open_now(Ui& ui, const std::string& path) {
  std::string error;
  if (!ui.session.open(path, error)) {
    ui.status = error;
    return;
  }
  ui.selected = Selected::NONE;
  ui.status = "opened " + path;
  remember_recent(ui, path);
  const LevelData& l = ui.session.level().level;
  ui.view.x = l.spawn_x * 64u + 32u;
  ui.view.y = l.spawn_y * 64u + 32u;
  ui.view.angle = l.spawn_angle & 511u;
  std::error_code ec;
  const std::string autosave = ui.session.autosave_path();
  if (fs::exists(autosave, ec) &&
      fs::last_write_time(autosave, ec) > fs::last_write_time(path, ec)) {
    ui.autosave_offer = autosave;
    ui.ask_autosave = true;
  }
}

void save_now(Ui& ui, const std::string& path, bool allow_invalid) {
  const std::string target = path.empty() ? ui.session.path() : path;
  if (!allow_invalid && !is_level_file_name(target) &&
      !loader_verdict(ui.session.level()).empty() && !ui.session.level().allow_invalid) {
    ui.pending_path = target;
    ui.ask_invalid = true;
    return;
  }
  std::string error;
  if (!ui.session.save(target, allow_invalid, error)) {
    ui.status = error;
    return;
  }
  ui.status = "saved " + target;
  remember_recent(ui, target);
  if (ui.pending == Pending::QUIT) ui.running = false;
}

void draw_dialogs(Ui& ui) {
  const ImVec2 centre(520, 400);
  if (ui.ask_path) {
    ImGui::OpenPopup(ui.path_for_save ? "Save as" : "Open");
    std::snprintf(ui.path_input, sizeof ui.path_input, "%s", ui.session.path().c_str());
    ui.ask_path = false;
  }
  for (const char* name : {"Save as", "Open"}) {
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
      ImGui::Text("File (.txt for a source, .dat for a level file):");
      if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
      ImGui::SetNextItemWidth(420);
      const bool enter = ImGui::InputText("##path", ui.path_input, sizeof ui.path_input,
                                          ImGuiInputTextFlags_EnterReturnsTrue);
      if (ImGui::Button("OK") || enter) {
        const std::string path = ui.path_input;
        ImGui::CloseCurrentPopup();
        if (std::strcmp(name, "Open") == 0) {
          request_open(ui, path);
        } else {
          save_now(ui, path, false);
        }
      }
      ImGui::SameLine();
      if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
  }
  if (ui.ask_save) {
    ImGui::OpenPopup("Unsaved changes");
    ui.ask_save = false;
  }
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("The level has unsaved changes.");
    const Pending then = ui.pending;
    auto go_on = [&]() {
      ui.pending = Pending::NONE;
      if (then == Pending::NEW) {
        ui.session.new_level();
      } else if (then == Pending::OPEN) {
        open_now(ui, ui.pending_path);
      } else if (then == Pending::QUIT) {
        ui.running = false;
      }
    };
    if (ImGui::Button("Save")) {
      ImGui::CloseCurrentPopup();
      if (ui.session.path().empty()) {
        ui.ask_path = true;
        ui.path_for_save = true;
      } else {
        std::string error;
        if (ui.session.save("", false, error)) {
          go_on();
        } else {
          ui.status = error;
        }
      }
    }
    ImGui::SameLine();
    if (ImGui::Button("Discard")) {
      ImGui::CloseCurrentPopup();
      go_on();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      ui.pending = Pending::NONE;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  if (ui.ask_invalid) {
    ImGui::OpenPopup("The loader refuses this level");
    ui.ask_invalid = false;
  }
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (ImGui::BeginPopupModal("The loader refuses this level", nullptr,
                             ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextWrapped("%s", loader_verdict(ui.session.level()).c_str());
    ImGui::Text("Save the source with allow_invalid anyway?");
    if (ImGui::Button("Save with allow_invalid")) {
      ImGui::CloseCurrentPopup();
      save_now(ui, ui.pending_path, true);
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
  if (ui.ask_autosave) {
    ImGui::OpenPopup("Autosave");
    ui.ask_autosave = false;
  }
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (ImGui::BeginPopupModal("Autosave", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("An autosave of unsaved changes is there:\n%s", ui.autosave_offer.c_str());
    if (ImGui::Button("Restore it")) {
      std::string error;
      if (!ui.session.restore_autosave(ui.autosave_offer, error)) ui.status = error;
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Ignore")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}
