// The Log panel: every message of the session with its time, errors in red, the latest at
// the bottom.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_log_panel(Ui& ui) {
  if (ImGui::SmallButton("Clear")) ui.log.clear();
  ImGui::BeginChild("log", ImVec2(0, 0), true);
  for (const Message& m : ui.log) {
    if (m.error) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.45f, 1.0f));
    ImGui::TextWrapped("%s  %s", m.time.c_str(), m.text.c_str());
    if (m.error) ImGui::PopStyleColor();
  }
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}
