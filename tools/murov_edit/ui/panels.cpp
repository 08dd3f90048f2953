// The panels under the 3D view: a row of buttons (one plain click switches) over the
// panel shown, each panel a file of its own.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_panels(Ui& ui) {
  begin_part("Panels", ui.layout.panels);
  // Held in a named string because names keeps its c_str() until the loop ends.
  const std::string problems =
      "Problems (" + std::to_string(ui.session.last_problems().size()) + ")";
  const char* names[PANEL_COUNT] = {"Inspector", "Level",          "Scene",
                                    "Textures",  problems.c_str(), "Log"};
  const char* spots[PANEL_COUNT] = {"tab Inspector", "tab Level",    "tab Scene",
                                    "tab Textures",  "tab Problems", "tab Log"};
  for (int p = 0; p < PANEL_COUNT; ++p) {
    if (p > 0) ImGui::SameLine();
    // Taken before the button, since a click changes ui.panel and the style push and pop must stay
    // paired.
    const bool current = ui.panel == static_cast<Panel>(p);
    if (current)
      ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(names[p])) ui.panel = static_cast<Panel>(p);
    if (current) ImGui::PopStyleColor();
    spot(ui, spots[p]);
  }
  ImGui::Separator();
  ImGui::BeginChild("panel");
  switch (ui.panel) {
    case Panel::SELECTION:
      draw_selection_panel(ui);
      break;
    case Panel::LEVEL:
      draw_level_panel(ui);
      break;
    case Panel::SCENE:
      draw_scene_panel(ui);
      break;
    case Panel::TEXTURES:
      draw_textures_panel(ui);
      break;
    case Panel::PROBLEMS:
      draw_problems_panel(ui);
      break;
    case Panel::LOG:
      draw_log_panel(ui);
      break;
  }
  ImGui::EndChild();
  ImGui::End();
}
