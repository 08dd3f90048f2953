// The fields shared by the panels.
#include "murov_edit/ui/fields.h"

#include <cstdio>

#include "imgui.h"

// Turns finished edits into text commands. Each field draws a local copy of the caller's value,
// waits until the edit is done, and passes the command head plus the new value to issue. The copy
// is rebuilt from the caller's value at each call, so a refused number leaves nothing behind here.
std::string hex_colour(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", c & 0xFFFFFF);
  return text;
}

void int_field(Ui& ui, const char* label, int32_t value, int32_t low, int32_t high,
               const std::string& command_head, const char* help) {
  int v = value;
  ImGui::SetNextItemWidth(120);
  ImGui::InputInt(label, &v, 1, 8);
  tip(help);
  // Typing counts once the field is left after an edit; the second half takes an edit reported
  // while the item is not active.
  const bool done =
      ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive());
  if (!done || v == value) return;
  if (v < low || v > high) {
    say(ui,
        std::string(label) + " " + std::to_string(v) + " is refused: it takes " +
            std::to_string(low) + ".." + std::to_string(high),
        true);
    return;
  }
  issue(ui, command_head + " " + std::to_string(v));
}

void colour_field(Ui& ui, const char* label, uint32_t value, const std::string& command_head,
                  const char* help) {
  float c[3] = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                (value & 0xFF) / 255.0f};
  ImGui::ColorEdit3(label, c, ImGuiColorEditFlags_NoInputs);
  tip(help);
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    // Adding 0.5 before the cut rounds to the nearest byte: 128 became 128/255 above and comes
    // back as 128, so an untouched colour compares equal.
    const uint32_t v = static_cast<uint32_t>(c[0] * 255 + 0.5f) << 16 |
                       static_cast<uint32_t>(c[1] * 255 + 0.5f) << 8 |
                       static_cast<uint32_t>(c[2] * 255 + 0.5f);
    if (v != (value & 0xFFFFFF)) issue(ui, command_head + " " + hex_colour(v));
  }
}

void name_combo(Ui& ui, const char* label, const NameValue* table, uint32_t value,
                const std::string& command_head, const char* help) {
  const char* current = name_of(table, value);
  ImGui::SetNextItemWidth(140);
  // A value without a name in the table is shown as its number.
  if (ImGui::BeginCombo(label, current != nullptr ? current : std::to_string(value).c_str())) {
    for (const NameValue* n = table; n->name != nullptr; ++n) {
      if (ImGui::Selectable(n->name, n->value == value) && n->value != value) {
        issue(ui, command_head + " " + n->name);
      }
    }
    ImGui::EndCombo();
  }
  tip(help);
}
