// An error said to the user: the message in a dialog (it is in the Log panel too).
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_error_dialog(Ui& ui) {
  if (ui.error_requested && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
    ImGui::OpenPopup("Error");
    ui.error_requested = false;
  }
  const ImGuiViewport* v = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(
      ImVec2(v->WorkPos.x + v->WorkSize.x / 2, v->WorkPos.y + v->WorkSize.y / 2), ImGuiCond_Always,
      ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(320, 0),
                                      ImVec2(v->WorkSize.x * 0.6f, v->WorkSize.y * 0.6f));
  if (!ImGui::BeginPopupModal("Error", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::PushTextWrapPos(v->WorkSize.x * 0.55f);
  ImGui::TextUnformatted(ui.error_text.c_str());
  ImGui::PopTextWrapPos();
  if (ImGui::Button("OK") || ImGui::IsKeyPressed(ImGuiKey_Enter)) ImGui::CloseCurrentPopup();
  spot(ui, "error ok");
  ImGui::EndPopup();
}
