// The Textures panel: the sixteen slots with their names and uses, a PNG import into a
// slot, and the pack saved beside the level.
#include "imgui.h"
#include "murov_edit/model/texture_slots.h"
#include "murov_edit/ui/editor_ui.h"

// Draws the sixteen slots as image buttons and keeps the clicked one in ui.selected_slot, which
// the description and the import below then use. Import and "Save pack" go out as commands through
// issue(), and the session tells which pack is shown and where it would be saved.
void draw_textures_panel(Ui& ui) {
  const SlotSource source = ui.session.slot_source();
  for (int s = 0; s < 16; ++s) {
    // Slots 0 and 8 start a new line, which gives two rows of eight.
    if (s % 8 != 0) ImGui::SameLine();
    ImGui::PushID(s);
    // The chosen slot stands out by a frame padding of 3 instead of 1.
    if (ImGui::ImageButton(ui.slot_textures[s], ImVec2(40, 40), ImVec2(0, 0), ImVec2(1, 1),
                           ui.selected_slot == s ? 3 : 1)) {
      ui.selected_slot = s;
    }
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("%d %s: %s", s, slot_name(s, source).c_str(), slot_use(s));
    ImGui::PopID();
  }
  ImGui::Text("slot %d %s", ui.selected_slot, slot_name(ui.selected_slot, source).c_str());
  ImGui::TextWrapped("%s", slot_use(ui.selected_slot));
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 70);
  ImGui::InputText("##png", ui.texture_input, sizeof ui.texture_input);
  tip("a 128x128 PNG file (RGB or RGBA; alpha 0 is transparent in sprites)");
  ImGui::SameLine();
  if (ImGui::Button("Import")) {
    issue(ui, "texture " + std::to_string(ui.selected_slot) + " " + ui.texture_input);
  }
  const std::string& pack = ui.session.texture_pack_path();
  // The text joined for the game's own pack is a temporary that lives until the end of this whole
  // call, so its c_str() stays valid while TextWrapped reads it.
  ImGui::TextWrapped("The level is shown with %s%s.",
                     pack.empty() ? "the built-in textures"
                     : ui.session.texture_pack_shipped()
                         ? ("the game's own pack " + pack + " (none beside the level)").c_str()
                         : pack.c_str(),
                     ui.session.textures_dirty() ? " (changed)" : "");
  if (ImGui::Button("Save pack")) issue(ui, "save_textures");
  tip("writes the sixteen slots to textures/texturepack.bin beside the level");
  ImGui::SameLine();
  ImGui::TextDisabled("to %s", ui.session.texture_pack_target().c_str());
}
