// The menu bar, built from a table: each entry names its menu, its label and the named
// command it runs (whose keys the menu shows). A new entry is one row here.
#include <string>

#include "imgui.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

struct MenuEntry {
  const char* menu;     // "File", "Edit", ...; "" for an entry on the bar itself
  const char* label;    // "-" for a separator
  const char* command;  // the named command (run_command); "recent" for the recent files
};

// clang-format off
const MenuEntry MENU[] = {
    {"File", "New",                "new"},
    {"File", "Open...",            "open"},
    {"File", "Recent",             "recent"},
    {"File", "Save",               "save"},
    {"File", "Save As...",         "save_as"},
    {"File", "Export episode...",  "export_episode"},
    {"File", "-",                  ""},
    {"File", "Quit",               "quit"},
    {"Edit", "Undo",               "undo"},
    {"Edit", "Redo",               "redo"},
    {"Edit", "-",                  ""},
    {"Edit", "Cut cells",          "cut"},
    {"Edit", "Copy cells",         "copy"},
    {"Edit", "Paste at the pointer", "paste"},
    {"Edit", "-",                  ""},
    {"Edit", "Select all",         "select_all"},
    {"Edit", "Duplicate",          "duplicate"},
    {"Edit", "Delete",             "delete"},
    {"View", "Zoom to fit",        "zoom_fit"},
    {"View", "Go to the selection", "go_to"},
    {"View", "Camera to the spawn", "reset_view"},
    {"Help", "Keys and mouse",     "help"},
    {"",     "Play from here",     "play"},
};
// clang-format on

void entry(Ui& ui, const MenuEntry& e) {
  if (e.label[0] == '-') {
    ImGui::Separator();
    return;
  }
  const std::string command = e.command;
  if (command == "recent") {
    if (ImGui::BeginMenu("Recent", !ui.settings.recent_files.empty())) {
      for (const std::string& r : ui.settings.recent_files) {
        if (ImGui::MenuItem(r.c_str())) request_open(ui, r);
      }
      ImGui::EndMenu();
    }
    return;
  }
  const std::string keys = command_keys(ui, command);
  if (ImGui::MenuItem(e.label, keys.empty() ? nullptr : keys.c_str(), false,
                      command_enabled(ui, command))) {
    run_command(ui, command);
  }
  spot(ui, "menu " + command);
}

}  // namespace

void draw_menu(Ui& ui) {
  if (!ImGui::BeginMainMenuBar()) return;
  const char* open = nullptr;  // the menu whose entries are being drawn
  bool shown = false;
  for (const MenuEntry& e : MENU) {
    if (open == nullptr || std::string(open) != e.menu) {
      if (open != nullptr && shown) ImGui::EndMenu();
      open = e.menu;
      shown = e.menu[0] != 0 && ImGui::BeginMenu(e.menu);
      // The menu's name on the bar, while it is closed (open, the last item is its window).
      if (e.menu[0] != 0 && !shown) spot(ui, std::string("menu ") + e.menu);
    }
    if (e.menu[0] == 0) {
      if (ImGui::MenuItem(e.label)) run_command(ui, e.command);
      spot(ui, e.command);
    } else if (shown) {
      entry(ui, e);
    }
  }
  if (open != nullptr && open[0] != 0 && shown) ImGui::EndMenu();
  ImGui::EndMainMenuBar();
}
