// The 3D view: the preview server's frame at the layout's scale, the light mode, "run
// lights" and the camera's place.
#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

// Lays out the 3D view's area, stores its screen position in ui.view_x and ui.view_y, and takes
// the click that gives it the keyboard through ui.view_focus. While ui.frame_valid is false it
// covers the area with black and a message about the preview server. The controls below change
// ui.view.light_mode and ui.lights_running directly, without a command.
void draw_view(Ui& ui) {
  begin_part("3D view", ui.layout.view, ImGuiWindowFlags_NoScrollbar);
  const float w = 320.0f * ui.layout.view_scale, h = 240.0f * ui.layout.view_scale;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ui.view_x = at.x;
  ui.view_y = at.y;
  // The invisible button reserves the frame's space in the layout, so the controls come below it,
  // and makes the area clickable.
  ImGui::InvisibleButton("frame", ImVec2(w, h));
  if (ImGui::IsItemClicked()) ui.view_focus = true;
  tip("click, then fly with W/A/S/D and the arrows (Shift runs); Esc or a click on the grid "
      "lets go");
  ImDrawList* d = ImGui::GetWindowDrawList();
  if (!ui.frame_valid) {
    d->AddRectFilled(at, ImVec2(at.x + w, at.y + h), IM_COL32(0, 0, 0, 255));
    const std::string& why = ui.session.preview().failure;
    d->AddText(
        ImVec2(at.x + 12, at.y + 12), IM_COL32(255, 120, 120, 255),
        (why.empty() ? std::string("starting the preview server...") : why + "; starting a new one")
            .c_str());
  }
  if (ui.view_focus) d->AddRect(at, ImVec2(at.x + w, at.y + h), IM_COL32(255, 255, 0, 255));
  ImGui::Text("light mode:");
  const char* modes[4] = {"level's", "0 flat", "1 lightmap", "2 dynamic"};
  // The mode -1 stands for the level's own, hence the shift by one: mode 2 reads modes[3].
  for (int m = -1; m <= 2; ++m) {
    ImGui::SameLine();
    if (ImGui::RadioButton(modes[m + 1], ui.view.light_mode == m)) ui.view.light_mode = m;
  }
  tip("the light mode the view draws in; the level's own is set in the Level panel");
  ImGui::SameLine();
  ImGui::Checkbox("run lights", &ui.lights_running);
  spot(ui, "run lights");
  tip("runs the light animation (flicker and pulses) at the game's 60 frames a second");
  ImGui::SameLine();
  ImGui::Text("frame %u", ui.view.light_frame);
  ImGui::Text("camera %u, %u angle %u", ui.view.x, ui.view.y, ui.view.angle);
  ImGui::SameLine();
  ImGui::TextDisabled(ui.view_focus ? "(flying: W/A/S/D, arrows, Shift)"
                                    : "(click the view to fly)");
  ImGui::End();
}
