// An error said to the user: the message in a dialog (it is in the Log panel too).
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_error_dialog(Ui& ui) {
  // It waits while another dialog is open, and opens when that one closes.
  bool now = ui.error_requested && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId);
  if (now) ui.error_requested = false;
  const ImGuiViewport* v = ImGui::GetMainViewport();
  ImGui::SetNextWindowSizeConstraints(ImVec2(320, 0),
                                      ImVec2(v->WorkSize.x * 0.6f, v->WorkSize.y * 0.6f));
  if (!begin_dialog("Error", now, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::PushTextWrapPos(v->WorkSize.x * 0.55f);
  ImGui::TextUnformatted(ui.error_text.c_str());
  ImGui::PopTextWrapPos();
  if (ImGui::Button("OK") || ImGui::IsKeyPressed(ImGuiKey_Enter)) ImGui::CloseCurrentPopup();
  spot(ui, "error ok");
  ImGui::EndPopup();
}
