// The status line along the window's bottom: the latest message on the left (errors in
// red), what lies under the pointer on the right.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_status(Ui& ui) {
  const Box& box = ui.layout.status;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 3));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.12f, 0.12f, 0.14f, 1.0f));
  begin_part("Status", box, ImGuiWindowFlags_NoScrollbar);
  const float right = ImGui::CalcTextSize(ui.hover_text.c_str()).x;
  if (!ui.log.empty()) {
    const Message& m = ui.log.back();
    ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                        ImVec2(box.x + box.w - right - 24, box.y + box.h), true);
    if (m.error) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.45f, 1.0f));
    ImGui::Text("%s  %s", m.time.c_str(), m.text.c_str());
    if (m.error) ImGui::PopStyleColor();
    ImGui::PopClipRect();
    if (ImGui::IsItemClicked()) ui.panel = Panel::LOG;
    tip("the latest message; every one is in the Log panel");
  }
  if (!ui.hover_text.empty()) {
    ImGui::SameLine(box.w - right - 12);
    ImGui::TextUnformatted(ui.hover_text.c_str());
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
}
