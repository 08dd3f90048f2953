// The Level panel: the version, the spawn, the colours, the scene's autostart, the light
// settings and the Lightmap brush.
#include "imgui.h"
#include "level/level_file.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_edit/ui/fields.h"

// Shows the level's own settings and issues a command for each one changed. The level is only read
// here: the widgets work on local copies, and the commands carry the new values to the session.
// The light settings and the brush come last, behind a check of the level's version. The brush
// colour is the exception to the commands, being kept in Ui for the Lightmap tool.
void draw_level_panel(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  int_field(ui, "version", l.version, 1, 5, "version",
            "the level file's version: 4 adds scenes, 5 lights and the Lightmap");
  int spawn[3] = {l.spawn_x, l.spawn_y, l.spawn_angle};
  ImGui::SetNextItemWidth(200);
  ImGui::InputInt3("spawn column, row, angle", spawn);
  tip("where the player starts: column and row 0..31, angle 0..511 (0 east, 128 south)");
  // The three numbers go out together as one command when the edit is done, so one number out of
  // range, such as angle 512, refuses them all.
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    if (spawn[0] < 0 || spawn[0] > 31 || spawn[1] < 0 || spawn[1] > 31 || spawn[2] < 0 ||
        spawn[2] > 511) {
      say(ui, "the spawn takes columns and rows 0..31 and an angle 0..511", true);
    } else {
      issue(ui, "spawn " + std::to_string(spawn[0]) + " " + std::to_string(spawn[1]) + " " +
                    std::to_string(spawn[2]));
    }
  }
  colour_field(ui, "ceiling colour", l.ceiling_color, "ceiling_color",
               "the ceiling's colour in the flat light mode");
  ImGui::SameLine();
  colour_field(ui, "floor colour", l.floor_color, "floor_color",
               "the floor's colour in the flat light mode");
  // Bit 0 of scene_flags is the one the checkbox shows.
  bool autostart = l.scene_flags & 1;
  if (ImGui::Checkbox("scene starts with the level", &autostart))
    issue(ui, std::string("scene_flags ") + (autostart ? "1" : "0"));
  tip("the scene plays when the level is entered; otherwise C starts it");
  // Levels without lights end the panel here, so the Lightmap brush is not offered to them either.
  if (!version_has_lights(l.version)) {
    ImGui::TextDisabled("Light settings need version 5.");
    return;
  }
  const LightConfig& c = l.light_config;
  name_combo(ui, "light mode", LIGHT_MODE_NAMES, c.light_mode, "light_mode",
             "the mode the level starts in: flat, Lightmap or dynamic (L cycles them in the game)");
  // The ranges are checked in int_field, which works on signed numbers, hence the casts.
  int_field(ui, "ambient", static_cast<int32_t>(c.ambient_level), 0, 255, "ambient_level",
            "the light everywhere in dynamic mode, 0..255");
  bool on = c.flashlight_on != 0;
  if (ImGui::Checkbox("flashlight on", &on))
    issue(ui, std::string("flashlight_on ") + (on ? "1" : "0"));
  tip("the flashlight shines at the start in dynamic mode (F toggles it in the game)");
  int_field(ui, "flashlight range", static_cast<int32_t>(c.flashlight_range), 32, 2048,
            "flashlight_range", "how far the flashlight reaches, map units");
  int_field(ui, "flashlight intensity", static_cast<int32_t>(c.flashlight_intensity), 0, 255,
            "flashlight_intensity", "the flashlight's strength, 0..255");
  int_field(ui, "flashlight cone", static_cast<int32_t>(c.flashlight_cone), 1, 96,
            "flashlight_cone", "the flashlight cone's width in angle steps");
  float lm[3] = {((ui.lightmap_colour >> 16) & 0xFF) / 255.0f,
                 ((ui.lightmap_colour >> 8) & 0xFF) / 255.0f, (ui.lightmap_colour & 0xFF) / 255.0f};
  // This runs at every change of the colour and not only at the end of the edit, since no command
  // is issued and so no undo steps pile up.
  if (ImGui::ColorEdit3("Lightmap brush", lm)) {
    ui.lightmap_colour = static_cast<uint32_t>(lm[0] * 255 + 0.5f) << 16 |
                         static_cast<uint32_t>(lm[1] * 255 + 0.5f) << 8 |
                         static_cast<uint32_t>(lm[2] * 255 + 0.5f);
    // Changing the colour also picks up the Lightmap tool, so the next stroke on the grid paints
    // with it.
    ui.tool = Tool::LIGHTMAP;
  }
  tip("the colour the Lightmap tool paints cells with (light mode 1 shows it)");
}
