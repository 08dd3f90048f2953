// "The loader refuses this level": a source is saved with allow_invalid only when asked.
#include "imgui.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/ui/editor_ui.h"

// Shows the loader's verdict on the level and either saves to ui.pending_path with allow_invalid
// or leaves the file unsaved and says so.
void draw_invalid_dialog(Ui& ui) {
  if (!begin_dialog("The loader refuses this level", ui.ask_invalid,
                    ImGuiWindowFlags_AlwaysAutoResize)) {
    return;
  }
  ImGui::TextWrapped("%s", loader_verdict(ui.session.level()).c_str());
  ImGui::Text("Save the source with allow_invalid anyway? (The Problems panel may fix it.)");
  if (ImGui::Button("Save with allow_invalid")) {
    ImGui::CloseCurrentPopup();
    // The path is the one stored in ui.pending_path, so the user is not asked for it again.
    save_now(ui, ui.pending_path, true);
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    ImGui::CloseCurrentPopup();
    say(ui, "not saved: the loader refuses the level");
  }
  ImGui::EndPopup();
}
