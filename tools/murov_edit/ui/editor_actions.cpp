// What the window does on behalf of the user: messages, commands through the session, the
// named commands the menus and the keys run, and the file actions with their questions.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "imgui.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/shortcuts.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_level/level_text_lines.h"

namespace {

namespace fs = std::filesystem;

// The most messages the log keeps; say drops the oldest beyond it.
constexpr size_t LOG_LENGTH = 500;

void set_tool(Ui& ui, Tool t) { ui.tool = t; }

const LevelData& level_of(const Ui& ui) { return ui.session.level().level; }

// The things selected as `delete`, `duplicate` see them.
std::vector<ThingRef> selected(const Ui& ui) { return ui.session.selection(); }

// Builds the same command line a user could type and runs it through issue, which reports a
// failure itself. A negative first value in cell_box means that no box is drawn.
void copy_box(Ui& ui, bool cut) {
  const int32_t* b = ui.cell_box;
  if (b[0] < 0) {
    say(ui, "copy and cut take the cells of a box: drag one with the Select tool first", true);
    return;
  }
  const std::string line = std::string(cut ? "cut " : "copy ") + std::to_string(b[0]) + " " +
                           std::to_string(b[1]) + " " + std::to_string(b[2]) + " " +
                           std::to_string(b[3]);
  if (issue(ui, line)) {
    // The counts are read from the clipboard after the command has run, so they tell what was
    // really taken.
    const LevelClip& c = ui.session.clipboard();
    say(ui, std::string(cut ? "cut " : "copied ") + std::to_string(c.columns) + "x" +
                std::to_string(c.rows) + " cells with " + std::to_string(c.entities.size()) +
                " entities, " + std::to_string(c.lights.size()) + " lights, " +
                std::to_string(c.portals.size()) + " portals");
  }
}

void paste_at_pointer(Ui& ui) {
  if (ui.hover_cell[0] < 0) {
    say(ui, "paste puts the copied cells at the pointer: point at a cell of the grid", true);
    return;
  }
  issue(ui, "paste " + std::to_string(ui.hover_cell[0]) + " " + std::to_string(ui.hover_cell[1]));
}

// Turns each selected entity and light into its level text line and runs the lines together. They
// are all collected before the first one runs, because running them changes the level the indexes
// point into. Selected things of other kinds are passed over.
void duplicate(Ui& ui) {
  std::vector<std::string> lines;
  const LevelData& l = level_of(ui);
  for (const ThingRef& t : selected(ui)) {
    if (t.kind == RecordKind::ENTITY) lines.push_back(entity_line_text(l, t.index));
    if (t.kind == RecordKind::LIGHT) lines.push_back(light_line_text(l, t.index));
  }
  if (lines.empty()) {
    say(ui, "Ctrl+D duplicates the selected entities and lights: none is selected", true);
    return;
  }
  issue_lines(ui, "duplicate", lines);
}

// Ties a command's name to its action. Lambdas without captures convert to the plain function
// pointer, so everything an action needs must come through ui. Commands such as quit stand here
// without a row in shortcut_commands(), and so have no keys.
struct NamedCommand {
  const char* name;
  void (*run)(Ui& ui);
};

// clang-format off
const NamedCommand COMMANDS[] = {
    {"new",         [](Ui& ui) { request_new(ui); }},
    {"open",        [](Ui& ui) { open_file_dialog(ui, false); }},
    {"save",        [](Ui& ui) { save_or_ask(ui); }},
    {"save_as",     [](Ui& ui) { open_file_dialog(ui, true); }},
    {"export_episode", [](Ui& ui) { ui.export_dialog.requested = true; }},
    {"quit",        [](Ui& ui) { request_quit(ui); }},
    {"undo",        [](Ui& ui) { if (!ui.session.undo()) say(ui, "nothing to undo"); }},
    {"redo",        [](Ui& ui) { if (!ui.session.redo()) say(ui, "nothing to redo"); }},
    {"copy",        [](Ui& ui) { copy_box(ui, false); }},
    {"cut",         [](Ui& ui) { copy_box(ui, true); }},
    {"paste",       [](Ui& ui) { paste_at_pointer(ui); }},
    {"select_all",  [](Ui& ui) { issue(ui, "select all"); ui.tool = Tool::SELECT; }},
    {"duplicate",   [](Ui& ui) { duplicate(ui); }},
    {"delete",      [](Ui& ui) { if (!ui.session.selection().empty()) issue(ui, "delete_selected"); }},
    {"zoom_fit",    [](Ui& ui) { zoom_to_fit(ui); }},
    {"reset_view",  [](Ui& ui) { reset_camera(ui); }},
    {"go_to",       [](Ui& ui) { go_to_selection(ui); }},
    {"play",        [](Ui& ui) { play_from_here(ui); }},
    {"help",        [](Ui& ui) { ui.show_help = true; }},
    {"tool_paint",  [](Ui& ui) { set_tool(ui, Tool::PAINT); }},
    {"tool_rect",   [](Ui& ui) { set_tool(ui, Tool::RECT); }},
    {"tool_fill",   [](Ui& ui) { set_tool(ui, Tool::FILL); }},
    {"tool_select", [](Ui& ui) { set_tool(ui, Tool::SELECT); }},
    {"tool_camera", [](Ui& ui) { set_tool(ui, Tool::CAMERA); }},
};
// clang-format on

std::string now_text() {
  char text[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&now));
  return text;
}

}  // namespace

// Every message goes to the log with its time; an error is also put up for the error dialog. There
// is one error text, so a second error before the dialog is drawn replaces the first there, while
// the log keeps both.
void say(Ui& ui, const std::string& text, bool error) {
  ui.log.push_back({now_text(), text, error});
  if (ui.log.size() > LOG_LENGTH) ui.log.erase(ui.log.begin());
  if (error) {
    ui.error_text = text;
    ui.error_requested = true;
  }
  // The larger value stands, so a message never shortens a longer wake already asked for.
  ui.wake = std::max(ui.wake, 3);
}

// Runs one command line and reports the outcome either way, so a caller needs the result only to
// decide whether to go on. The command's own output is shown when it has some, else the line
// itself.
bool issue(Ui& ui, const std::string& line) {
  std::string out, error;
  if (!ui.session.run(line, out, error)) {
    say(ui, line + ": " + error, true);
    return false;
  }
  say(ui, out.empty() ? line : out);
  return true;
}

// Like issue for several lines under one label; the label stands for them in the message.
bool issue_lines(Ui& ui, const std::string& label, const std::vector<std::string>& lines) {
  std::string error;
  if (!ui.session.run_lines(label, lines, error)) {
    say(ui, label + ": " + error, true);
    return false;
  }
  say(ui, label);
  return true;
}

// Does not ask command_enabled, so a key can reach a command that has nothing to act on. The
// actions check for themselves, as undo does with its message. An unknown name is ignored.
void run_command(Ui& ui, const std::string& name) {
  for (const NamedCommand& c : COMMANDS) {
    if (name == c.name) {
      c.run(ui);
      ui.wake = std::max(ui.wake, 3);
      return;
    }
  }
}

// Names without a condition here count as enabled, duplicate among them, which reports an empty
// selection when it runs.
bool command_enabled(Ui& ui, const std::string& name) {
  if (name == "undo") return ui.session.can_undo();
  if (name == "redo") return ui.session.can_redo();
  if (name == "paste") return !ui.session.clipboard().empty();
  if (name == "copy" || name == "cut") return ui.cell_box[0] >= 0;
  if (name == "delete" || name == "go_to") return !ui.session.selection().empty();
  return true;
}

// Empty for a command with no row in shortcut_commands() as well as for one whose keys were taken
// away.
std::string command_keys(const Ui& ui, const std::string& name) {
  const std::vector<ShortcutCommand>& commands = shortcut_commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    if (name == commands[i].name) return keys_text(ui.settings.keys, static_cast<int32_t>(i));
  }
  return "";
}

// The order of the checks decides who gets a key: Esc first, then a text field, the 3D view's
// flight keys, the arrows, and last the shortcut table.
void handle_key(Ui& ui, const SDL_KeyboardEvent& k) {
  const SDL_Keycode key = k.keysym.sym;
  if (key == SDLK_ESCAPE) {
    // Esc stops what runs: a scene, a rectangle or box under way.
    if (ui.scene_playing) ui.scene_playing = false;
    if (ui.stroke) {
      // What the stroke did so far is taken back, and its release does nothing more.
      ui.stroke = false;
      ui.rect_from[0] = -1;
      ui.boxing = false;
      ui.dragging_things = false;
      ui.session.cancel_group();
    }
    ui.view_focus = false;
    return;
  }
  // Without this, typing an "s" in a text field would also pick the Select tool. Esc is handled
  // above it and so works while a field has the keyboard.
  if (ImGui::GetIO().WantTextInput) return;
  KeyChord chord;
  chord.ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  chord.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  chord.alt = (k.keysym.mod & KMOD_ALT) != 0;
  // SDL's key name is what the table's chords are compared with, so a key in the settings must be
  // spelled as SDL spells it.
  chord.key = SDL_GetKeyName(key);
  // Backspace is looked up as Delete, so both keys run whatever Delete is bound to.
  if (chord.key == "Backspace") chord.key = "Delete";
  // The flight keys belong to the 3D view while it has the focus.
  if (ui.view_focus && !chord.ctrl && !chord.alt) return;
  // The arrows move the selection: a cell, half a cell with Shift, a map unit with Alt.
  const int32_t step = chord.alt ? 1 : chord.shift ? 32 : 64;
  // Rows grow downwards, so up is negative. With Alt and Shift both held, Alt decides and the step
  // is 1.
  const int32_t dx = key == SDLK_LEFT ? -step : key == SDLK_RIGHT ? step : 0;
  const int32_t dy = key == SDLK_UP ? -step : key == SDLK_DOWN ? step : 0;
  // Arrows without Ctrl end here even when nothing is selected and never reach the table; with
  // Ctrl they can be bound like other keys.
  if ((dx != 0 || dy != 0) && !chord.ctrl) {
    if (!ui.session.selection().empty())
      issue(ui, "move_selected " + std::to_string(dx) + " " + std::to_string(dy));
    return;
  }
  const int32_t command = command_of_chord(ui.settings.keys, chord);
  if (command >= 0) run_command(ui, shortcut_commands()[static_cast<size_t>(command)].name);
}

// With unsaved changes the wish is only noted and the question asked; nothing of the level is
// dropped yet. request_open and request_quit work the same way.
void request_new(Ui& ui) {
  if (ui.session.dirty()) {
    ui.pending = Pending::NEW;
    ui.ask_save = true;
    return;
  }
  new_now(ui);
}

void request_open(Ui& ui, const std::string& path) {
  if (ui.session.dirty()) {
    ui.pending = Pending::OPEN;
    // The path is kept because the question is answered in a later frame, when the argument is
    // gone.
    ui.pending_path = path;
    ui.ask_save = true;
    return;
  }
  open_now(ui, path);
}

void request_quit(Ui& ui) {
  if (ui.session.dirty()) {
    ui.pending = Pending::QUIT;
    ui.ask_save = true;
    return;
  }
  ui.running = false;
}

// Fills in the dialog's start values and asks for it to open. The folder is that of the open
// level, else the first recent one, else the current directory.
void open_file_dialog(Ui& ui, bool for_save) {
  FileDialog& d = ui.file_dialog;
  d.requested = true;
  d.for_save = for_save;
  const std::string& path = ui.session.path();
  // With an error code these calls report a failure through it and return an empty path instead of
  // throwing.
  std::error_code ec;
  d.folder = !path.empty()                         ? fs::absolute(path, ec).parent_path().string()
             : !ui.settings.recent_folders.empty() ? ui.settings.recent_folders.front()
                                                   : fs::current_path(ec).string();
  const std::string name =
      path.empty() ? (for_save ? "level.txt" : "") : fs::path(path).filename().string();
  // The name goes into a fixed array: snprintf cuts one that is too long and still ends it with a
  // terminator.
  std::snprintf(d.name, sizeof d.name, "%s", name.c_str());
}

// After a new document: the selection, the camera on the spawn, the whole map in view.
void document_started(Ui& ui) {
  // The box and the spawn selection belong to the level before, and its cells may not exist in the
  // new one.
  ui.spawn_selected = false;
  ui.cell_box[0] = -1;
  ui.scene_playing = false;
  reset_camera(ui);
  ui.view_fitted = false;
}

// Replaces the level without asking; request_new is the way in that asks about unsaved changes
// first.
void new_now(Ui& ui) {
  ui.session.new_level();
  document_started(ui);
  say(ui, "a new level");
}

void open_now(Ui& ui, const std::string& path) {
  std::string error;
  // On failure the function returns before document_started, so the selection, the box and the
  // camera stay as they were.
  if (!ui.session.open(path, error)) {
    say(ui, "cannot open " + path + ": " + error, true);
    return;
  }
  document_started(ui);
  say(ui, "opened " + path +
              (ui.session.texture_pack_path().empty()
                   ? " (the built-in textures)"
                   : " with the textures of " + ui.session.texture_pack_path()));
  remember_recent(ui.settings, path);
  std::error_code ec;
  const std::string autosave = ui.session.autosave_path();
  // An autosave counts only when it is newer than the level file. With the level written at 10:00,
  // one from 10:05 is offered and one from 9:55 is not, since the level was saved after it.
  if (fs::exists(autosave, ec) &&
      fs::last_write_time(autosave, ec) > fs::last_write_time(path, ec)) {
    ui.autosave_offer = autosave;
    ui.ask_autosave = true;
  }
}

void save_now(Ui& ui, const std::string& path, bool allow_invalid) {
  // An empty path means saving in place, under the session's own path.
  const std::string target = path.empty() ? ui.session.path() : path;
  // The question is put only when the target is not a level file name, the loader has a complaint,
  // and neither the caller nor the level itself allows that. Nothing is written then; the other
  // cases go straight to session.save.
  if (!allow_invalid && !is_level_file_name(target) &&
      !loader_verdict(ui.session.level()).empty() && !ui.session.level().allow_invalid) {
    ui.pending_path = target;
    ui.ask_invalid = true;
    return;
  }
  std::string error;
  if (!ui.session.save(target, allow_invalid, error)) {
    say(ui, "cannot save " + target + ": " + error, true);
    return;
  }
  say(ui, "saved " + target);
  remember_recent(ui.settings, target);
  // A quit that waited for the save is carried out here. A failed save has returned above, so the
  // editor stays open with the changes.
  if (ui.pending == Pending::QUIT) ui.running = false;
}

void save_or_ask(Ui& ui) {
  if (ui.session.path().empty()) {
    open_file_dialog(ui, true);
  } else {
    save_now(ui, "", false);
  }
}

// The index must be that of an existing entity; it is not checked. light_line_text asks the same
// of a light's index.
std::string entity_line_text(const LevelData& l, int32_t i) {
  return entity_line(l.entities[static_cast<size_t>(i)], l.version);
}

std::string light_line_text(const LevelData& l, int32_t i) {
  return light_line(l.lights[static_cast<size_t>(i)]);
}

// Notes the centre of the item submitted last, so it must be called right after that item. One
// spanning x 10 to 50 is noted at 30, and the same name used again replaces the earlier spot.
void spot(Ui& ui, const std::string& name) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  ui.spots[name] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void tip(const char* text) {
  // The flag lets a greyed-out item show its tip too, and the "%s" keeps a percent sign in the
  // text from being read as a format.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// Place and size are set on every call, so the part follows the layout when the window is resized.
// The caller must call ImGui::End, whatever the window shows.
void begin_part(const char* name, const Box& box, ImGuiWindowFlags extra) {
  ImGui::SetNextWindowPos(ImVec2(box.x, box.y));
  ImGui::SetNextWindowSize(ImVec2(box.w, box.h));
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus | extra);
}

bool begin_dialog(const char* title, bool& requested, ImGuiWindowFlags flags, ImVec2 size) {
  // The request is used up by opening the popup once. Were it left set, the dialog would open
  // again after it was closed.
  if (requested) {
    ImGui::OpenPopup(title);
    requested = false;
  }
  const ImGuiViewport* v = ImGui::GetMainViewport();
  // The pivot of 0.5 puts the dialog's centre, not its corner, on the middle of the work area,
  // again in each frame.
  ImGui::SetNextWindowPos(
      ImVec2(v->WorkPos.x + v->WorkSize.x / 2, v->WorkPos.y + v->WorkSize.y / 2), ImGuiCond_Always,
      ImVec2(0.5f, 0.5f));
  // A width of 0 leaves the size to ImGui and the flags. Otherwise 40 units of the work area stay
  // free: 1000 asked for in a width of 900 becomes 860.
  if (size.x > 0) {
    ImGui::SetNextWindowSize(
        ImVec2(std::min(size.x, v->WorkSize.x - 40), std::min(size.y, v->WorkSize.y - 40)));
  }
  // The title must be the one given to OpenPopup, since ImGui finds the popup by it. The caller
  // calls EndPopup only after true.
  return ImGui::BeginPopupModal(title, nullptr, flags);
}
