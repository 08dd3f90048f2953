// The autosave found at start: restore it, or delete it so that it is not offered again.
#include <filesystem>

#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_autosave_dialog(Ui& ui) {
  // ImGui wants EndPopup only after a popup that did begin, so the early return skips it.
  if (!begin_dialog("Autosave", ui.ask_autosave, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("An autosave of changes that were not saved is there:\n%s",
              ui.autosave_offer.c_str());
  if (ImGui::Button("Restore it")) {
    std::string error;
    // The session does the restoring; this function leaves the autosave file in place whether or
    // not that succeeds.
    if (ui.session.restore_autosave(ui.autosave_offer, error)) {
      say(ui, "restored " + ui.autosave_offer + "; undo goes back to the file");
    } else {
      say(ui, "cannot restore " + ui.autosave_offer + ": " + error, true);
    }
    // Closing does not end this frame's drawing: the rest of the popup is still submitted, down to
    // EndPopup.
    ImGui::CloseCurrentPopup();
  }
  // tip looks at the item submitted last, so it has to follow its button directly.
  tip("takes the autosave's level; it stays unsaved until you save");
  ImGui::SameLine();
  if (ImGui::Button("Delete it")) {
    std::error_code ec;
    std::filesystem::remove(ui.autosave_offer, ec);
    say(ui, "deleted " + ui.autosave_offer);
    ImGui::CloseCurrentPopup();
  }
  tip("removes the autosave; it is not offered again");
  ImGui::EndPopup();
}
