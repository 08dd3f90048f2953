// The Problems panel: the loader's verdict and the map checker's findings as the session
// made them between frames; a click selects the finding's thing and shows its cell, and a
// finding with a clear fix has a button that makes it, as one undo step.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_problems_panel(Ui& ui) {
  const std::vector<Finding>& findings = ui.session.last_problems();
  if (findings.empty()) ImGui::TextDisabled("No problems: the game loads the level as it is.");
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding f = findings[i];
    ImGui::PushID(static_cast<int>(i));
    if (!f.fix_lines.empty()) {
      if (ImGui::SmallButton("Fix")) {
        std::string error;
        if (ui.session.fix_problem(i, error)) {
          say(ui, "fixed: " + f.fix_label);
        } else {
          say(ui, error, true);
        }
      }
      spot(ui, "fix " + std::to_string(i));
      tip(f.fix_label.c_str());
      ImGui::SameLine();
    }
    const std::string label = (f.kind == FindingKind::LOADER ? "loader: " : "") + f.text;
    if (ImGui::Selectable(label.c_str())) select_finding(ui, f);
    ImGui::PopID();
  }
}
