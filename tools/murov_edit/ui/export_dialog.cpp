// The Export episode dialog: filled from the level being edited (the zip beside it, the
// level as the start), every field editable, and export_episode issued like any command.
#include "murov_edit/ui/export_dialog.h"

#include <imgui.h>

#include <cstdio>
#include <filesystem>

#include "murov_edit/model/episode_export.h"
#include "murov_edit/ui/editor_ui.h"

namespace fs = std::filesystem;

namespace {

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
  if (d.ask) {
    fill(ui);
    ImGui::OpenPopup("Export episode");
    d.ask = false;
  }
  ImGui::SetNextWindowPos(ImVec2(520, 400), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal("Export episode", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    return;
  }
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
  };
  const Field fields[] = {
      {"File", d.out, sizeof d.out},
      {"Name", d.name, sizeof d.name},
      {"Start level", d.start, sizeof d.start},
      {"Author", d.author, sizeof d.author},
      {"Version", d.version, sizeof d.version},
      {"Description", d.description, sizeof d.description},
  };
  for (const Field& f : fields) {
    ImGui::SetNextItemWidth(360);
    ImGui::InputText(f.label, f.text, f.size);
  }
  if (!d.problems.empty()) ImGui::TextWrapped("%s", d.problems.c_str());
  if (ImGui::Button("Export")) {
    const EpisodeExport e{d.out, d.name, d.start, d.author, d.version, d.description};
    std::string out;
    if (ui.session.run(export_episode_line(e), out, d.problems)) {
      ui.status = "exported the episode " + e.out;
      ImGui::CloseCurrentPopup();
    }
  }
  spot(ui, "export_episode.export");
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
