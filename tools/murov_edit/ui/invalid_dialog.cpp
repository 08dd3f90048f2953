// "The loader refuses this level": a source is saved with allow_invalid only when asked.
#include "imgui.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/ui/editor_ui.h"

void draw_invalid_dialog(Ui& ui) {
  if (ui.ask_invalid) {
    ImGui::OpenPopup("The loader refuses this level");
    ui.ask_invalid = false;
  }
  const ImGuiViewport* v = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(
      ImVec2(v->WorkPos.x + v->WorkSize.x / 2, v->WorkPos.y + v->WorkSize.y / 2), ImGuiCond_Always,
      ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal("The loader refuses this level", nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize)) {
    return;
  }
  ImGui::TextWrapped("%s", loader_verdict(ui.session.level()).c_str());
  ImGui::Text("Save the source with allow_invalid anyway? (The Problems panel may fix it.)");
  if (ImGui::Button("Save with allow_invalid")) {
    ImGui::CloseCurrentPopup();
    save_now(ui, ui.pending_path, true);
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    ImGui::CloseCurrentPopup();
    say(ui, "not saved: the loader refuses the level");
  }
  ImGui::EndPopup();
}
