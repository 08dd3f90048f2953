// Help: every key of the shortcut table (as the settings file may have changed them), the
// mouse on the grid and in the 3D view, and where the settings file is.
#include "imgui.h"
#include "murov_edit/model/editor_settings.h"
#include "murov_edit/model/shortcuts.h"
#include "murov_edit/ui/editor_ui.h"

// Shows a two-column table of keys and their effects, then a text on undo, the Problems panel and
// the settings file. The first rows come from shortcut_commands with the keys taken from
// ui.settings, so they follow the user's changes; the rows after them are fixed text for keys and
// mouse actions written out here.
void draw_help_dialog(Ui& ui) {
  if (!begin_dialog("Keys and mouse", ui.show_help, ImGuiWindowFlags_NoResize,
                    ImVec2(620.0, 600.0)))
    return;
  // The child window leaves 30 pixels below it, so the Close button stays in view while the text
  // scrolls.
  ImGui::BeginChild("help", ImVec2(0, ImGui::GetContentRegionAvail().y - 30));
  if (ImGui::BeginTable("keys", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
    ImGui::TableSetupColumn("keys", ImGuiTableColumnFlags_WidthFixed, 170.0f);
    ImGui::TableSetupColumn("what", ImGuiTableColumnFlags_WidthStretch);
    const std::vector<ShortcutCommand>& commands = shortcut_commands();
    for (size_t i = 0; i < commands.size(); ++i) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      // A command is known to keys_text by its position in shortcut_commands, so i has to be the
      // index in that same list.
      ImGui::TextUnformatted(keys_text(ui.settings.keys, static_cast<int32_t>(i)).c_str());
      ImGui::TableNextColumn();
      ImGui::TextWrapped("%s", commands[i].help);
    }
    const char* const fixed[][2] = {
        {"Esc", "stops a scene, cancels a rectangle, box or drag, lets go of the 3D view"},
        {"Arrows", "with the Select tool: move the selection a cell (Shift half, Alt a unit)"},
        {"W A S D, arrows", "in the 3D view, after a click on it: fly; Shift runs"},
        {"Left button", "on the grid: the tool; Shift+click with Select adds or removes a thing"},
        {"Right drag, wheel", "on the grid: pan, zoom about the pointer"}};
    for (const auto& f : fixed) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(f[0]);
      ImGui::TableNextColumn();
      ImGui::TextWrapped("%s", f[1]);
    }
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextWrapped(
      "Every change is one undo step. The Problems panel lists what the game's "
      "loader and the map checker find; a click shows the thing, Fix mends it "
      "where the fix is clear. The keys are changed in %ssettings.ini "
      "(key.NAME=Ctrl+Shift+S).",
      editor_settings_dir().c_str());
  ImGui::EndChild();
  if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
