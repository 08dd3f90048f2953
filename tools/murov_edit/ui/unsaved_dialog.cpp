// "The level has unsaved changes": Save, Discard or Cancel before New, Open or Quit.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

void draw_unsaved_dialog(Ui& ui) {
  if (!begin_dialog("Unsaved changes", ui.ask_save, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("The level has unsaved changes.");
  const Pending then = ui.pending;
  const auto go_on = [&]() {
    ui.pending = Pending::NONE;
    if (then == Pending::NEW) {
      new_now(ui);
    } else if (then == Pending::OPEN) {
      open_now(ui, ui.pending_path);
    } else if (then == Pending::QUIT) {
      ui.running = false;
    }
  };
  if (ImGui::Button("Save")) {
    ImGui::CloseCurrentPopup();
    if (ui.session.path().empty()) {
      open_file_dialog(ui, true);
    } else {
      std::string error;
      if (ui.session.save("", false, error)) {
        go_on();
      } else {
        say(ui, "cannot save " + ui.session.path() + ": " + error, true);
      }
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Discard")) {
    ImGui::CloseCurrentPopup();
    // The changes go, and the autosave that kept them with them.
    ui.session.remove_autosave();
    go_on();
  }
  tip("the changes are lost, and their autosave removed");
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    ui.pending = Pending::NONE;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}
