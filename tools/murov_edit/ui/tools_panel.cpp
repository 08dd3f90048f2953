// The tools, the palette of tile codes with each slot's name and use, and the undo list.
#include <string>

#include "imgui.h"
#include "murov_edit/model/texture_slots.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

// Draws the tool buttons, the palette of tile codes and the latest undo steps. The choices are
// kept in ui.tool and ui.paint_code, and nothing here paints. A click in the palette can also
// change the tool, so the two are not independent. These names are indexed by tile code, and the
// palette uses the same number as the texture slot.
const char* const CODE_NAMES[16] = {
    "empty", "wall 1", "wall 2", "wall 3",  "wall 4",  "door",    "open door", "wall 7",
    "glass", "wall 9", "portal", "wall 11", "wall 12", "wall 13", "wall 14",   "wall 15"};

// The rows of the table below must stand in the order of the Tool enumeration, because draw_tools
// casts a row's index to Tool.
struct ToolInfo {
  const char* name;
  const char* command;  // the shortcut table's name, "" for none
  const char* help;
};

// clang-format off
const ToolInfo TOOLS[TOOL_COUNT] = {
    {"Paint",    "tool_paint",  "drag over cells to paint them with the chosen code"},
    {"Rect",     "tool_rect",   "drag corner to corner to fill a rectangle with the code; Esc cancels"},
    {"Fill",     "tool_fill",   "click a cell to fill the cells of its code joined to it"},
    {"Pick",     "",            "click a cell to take its code for painting"},
    {"Select",   "tool_select", "click a thing to select it, Shift+click to add one; drag to move "
                                "(whole cells, Shift half cells, Alt free); drag on empty space for "
                                "a box, whose cells Ctrl+C copies"},
    {"Lightmap", "",            "drag to paint the Lightmap's cells with the Level panel's brush colour"},
    {"Camera",   "tool_camera", "press where the 3D camera stands, drag towards where it looks"},
};
// clang-format on

void palette(Ui& ui) {
  const SlotSource source = ui.session.slot_source();
  // The bound keeps a paint code of 16 or more from reading past the names; its number is then
  // shown alone.
  ImGui::Text("Tile code: %d %s", ui.paint_code,
              ui.paint_code < 16 ? CODE_NAMES[ui.paint_code] : "");
  for (int code = 0; code < 16; ++code) {
    if (code % 4 != 0) ImGui::SameLine();
    ImGui::PushID(code);
    // Empty, door, open door, glass and portal are drawn as plain colours, the other codes with
    // their slot's texture.
    const bool wall = code != 0 && code != 5 && code != 6 && code != 8 && code != 10;
    bool clicked;
    if (wall && ui.slot_textures[code] != nullptr) {
      clicked = ImGui::ImageButton(ui.slot_textures[code], ImVec2(32, 32), ImVec2(0, 0),
                                   ImVec2(1, 1), ui.paint_code == code ? 3 : 1);
    } else {
      const ImVec4 colours[5] = {ImVec4(0.12f, 0.12f, 0.12f, 1), ImVec4(0.55f, 0.35f, 0.17f, 1),
                                 ImVec4(0.35f, 0.25f, 0.12f, 1), ImVec4(0.38f, 0.75f, 0.88f, 1),
                                 ImVec4(0.75f, 0.25f, 0.75f, 1)};
      // The last case takes the portal and also a wall whose slot has no texture.
      const int k = code == 0 ? 0 : code == 5 ? 1 : code == 6 ? 2 : code == 8 ? 3 : 4;
      clicked = ImGui::ColorButton(CODE_NAMES[code], colours[k], ImGuiColorEditFlags_NoTooltip,
                                   ImVec2(38, 38));
    }
    if (clicked) {
      ui.paint_code = static_cast<uint8_t>(code);
      // Rect and Fill stay chosen because they use the code too; with another tool, picking a code
      // switches to Paint.
      if (ui.tool != Tool::RECT && ui.tool != Tool::FILL) ui.tool = Tool::PAINT;
    }
    if (ImGui::IsItemHovered()) {
      ImGui::SetTooltip("code %d: %s\nslot %d: %s\n%s", code, CODE_NAMES[code], code,
                        slot_name(code, source).c_str(), slot_use(code));
    }
    ImGui::PopID();
  }
}

}  // namespace

void draw_tools(Ui& ui) {
  begin_part("Tools", ui.layout.tools);
  for (int t = 0; t < TOOL_COUNT; ++t) {
    if (ImGui::RadioButton(TOOLS[t].name, ui.tool == static_cast<Tool>(t)))
      ui.tool = static_cast<Tool>(t);
    spot(ui, std::string("tool ") + TOOLS[t].name);
    const std::string keys = TOOLS[t].command[0] != 0 ? command_keys(ui, TOOLS[t].command) : "";
    const std::string help = TOOLS[t].help + (keys.empty() ? "" : " (" + keys + ")");
    tip(help.c_str());
    // Tools 0, 2 and 4 get their neighbour in a second column. The seventh has none, and t < 6
    // keeps the separator from being placed beside it.
    if (t % 2 == 0 && t < 6) ImGui::SameLine(100);
  }
  ImGui::Separator();
  palette(ui);
  ImGui::Separator();
  ImGui::TextWrapped("Left button: the tool. Right drag: pan. Wheel: zoom. F1: every key.");
  ImGui::Separator();
  ImGui::Text("Undo history");
  ImGui::BeginChild("history", ImVec2(0, 0), true);
  const auto& steps = ui.session.undo_steps();
  // The list holds the last 200 steps: with 250 it starts at index 50. The size is compared first
  // because the subtraction is unsigned.
  for (size_t i = steps.size() > 200 ? steps.size() - 200 : 0; i < steps.size(); ++i) {
    const std::string& t = steps[i].text;
    // Without a line break find gives npos, and substr then takes the whole text.
    ImGui::TextUnformatted(t.substr(0, t.find('\n')).c_str());
  }
  // The list follows new steps only while it is scrolled to its end, so a user reading older ones
  // is not pulled away.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::End();
}
