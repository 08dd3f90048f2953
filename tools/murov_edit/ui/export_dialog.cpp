// File > Export episode: the episode's fields filled from the level being edited (the zip
// beside it and the level as the start, or the next version of the episode it was read
// from), every field editable, export_episode issued like any command, and the problems
// that kept the package from being written shown in the dialog.
#include <cstdio>
#include <filesystem>

#include "imgui.h"
#include "murov_edit/model/episode_export.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

namespace fs = std::filesystem;

void fill(Ui& ui) {
  ExportDialog& d = ui.export_dialog;
  d.problems.clear();
  if (const EpisodeSource* source = ui.session.episode()) {
    // A new version of the episode the level came from, beside it.
    const EpisodeManifest& m = source->manifest;
    const std::string version = next_episode_version(m.version);
    const fs::path archive(source->archive);
    std::snprintf(d.out, sizeof d.out, "%s",
                  (archive.parent_path() / (archive.stem().string() + "-" + version + ".zip"))
                      .string()
                      .c_str());
    std::snprintf(d.name, sizeof d.name, "%s", m.name);
    std::snprintf(d.start, sizeof d.start, "%s", m.start);
    std::snprintf(d.author, sizeof d.author, "%s", m.author);
    std::snprintf(d.version, sizeof d.version, "%s", version.c_str());
    std::snprintf(d.description, sizeof d.description, "%s", m.description);
    return;
  }
  const fs::path level =
      ui.session.path().empty() ? fs::path("level.dat") : fs::path(ui.session.path());
  const std::string stem = level.stem().string();
  std::snprintf(d.out, sizeof d.out, "%s",
                (level.parent_path() / (stem + ".zip")).string().c_str());
  std::snprintf(d.name, sizeof d.name, "%s", stem.c_str());
  std::snprintf(d.start, sizeof d.start, "%s", (stem + ".dat").c_str());
  if (d.author[0] == 0) std::snprintf(d.author, sizeof d.author, "unknown");
  std::snprintf(d.version, sizeof d.version, "1.0");
}

}  // namespace

void draw_export_dialog(Ui& ui) {
  ExportDialog& d = ui.export_dialog;
  if (d.requested) fill(ui);
  if (!begin_dialog("Export episode", d.requested, ImGuiWindowFlags_AlwaysAutoResize)) return;
  if (ui.session.episode() != nullptr) {
    ImGui::Text("The level is read from %s, read only: this writes a new version of the",
                ui.session.episode()->archive.c_str());
    ImGui::Text("episode with the changes, every other file taken from the episode.");
  } else {
    ImGui::Text("The start level, every level its portals reach, the texture pack and the");
    ImGui::Text("sounds they use, from the level's folder, as one zip file.");
  }
  struct Field {
    const char* label;
    char* text;
    size_t size;
    const char* tip;
  };
  const Field fields[] = {
      {"File", d.out, sizeof d.out, "the episode's zip file to write"},
      {"Name", d.name, sizeof d.name, "the episode's name, as the game lists it"},
      {"Start level", d.start, sizeof d.start, "the level file the episode starts with"},
      {"Author", d.author, sizeof d.author, "who made it"},
      {"Version", d.version, sizeof d.version, "saves of another version are refused"},
      {"Description", d.description, sizeof d.description, "a line about it (may be empty)"},
  };
  for (const Field& f : fields) {
    ImGui::SetNextItemWidth(360);
    ImGui::InputText(f.label, f.text, f.size);
    tip(f.tip);
  }
  if (!d.problems.empty()) ImGui::TextWrapped("%s", d.problems.c_str());
  if (ImGui::Button("Export")) {
    const EpisodeExport e{d.out, d.name, d.start, d.author, d.version, d.description};
    std::string out;
    if (ui.session.run(export_episode_line(e), out, d.problems)) {
      say(ui, "exported the episode " + e.out);
      ImGui::CloseCurrentPopup();
    } else {
      // The refusal as one line for the log and the status line ("...: its problems: a;
      // b"); the dialog lists them a line each.
      std::string line = d.problems;
      const char* separator = " ";
      for (size_t at = line.find("\n  "); at != std::string::npos; at = line.find("\n  ", at)) {
        line.replace(at, 3, separator);
        separator = "; ";
      }
      say(ui, line);
    }
  }
  spot(ui, "export_episode.export");
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
