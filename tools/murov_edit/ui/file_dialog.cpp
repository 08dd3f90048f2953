// The file dialog for Open and Save As: a folder's subfolders and level files (or every
// file), the recent folders, the name, where the file goes and which texture pack the
// level will be shown with there.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "imgui.h"
#include "murov_edit/model/folder_listing.h"
#include "murov_edit/ui/editor_ui.h"

namespace {

namespace fs = std::filesystem;

// Lets the user put together a folder and a name, then hands the path to save_now or request_open,
// as for_save says. The folder and name are kept in ui.file_dialog, and each frame works out the
// listing, the full path and the texture pack from them again. Folder changes go through enter,
// which stores an absolute, normalised folder. The button, Enter in the name field and a double
// click on a file all end in finish.
void enter(FileDialog& d, const std::string& folder) {
  std::error_code ec;
  d.folder = fs::absolute(folder, ec).lexically_normal().string();
  // parent_path of "/a/b/" is "/a/b", so a separator left at the end would make Up seem to do
  // nothing; a lone "/" is kept.
  if (d.folder.size() > 1 && (d.folder.back() == '/' || d.folder.back() == '\\'))
    d.folder.pop_back();
}

void finish(Ui& ui, const std::string& path) {
  ImGui::CloseCurrentPopup();
  if (ui.file_dialog.for_save) {
    // The false saves without allow_invalid; the dialog for refused levels is the one that passes
    // true.
    save_now(ui, path, false);
  } else {
    request_open(ui, path);
  }
}

}  // namespace

void draw_file_dialog(Ui& ui) {
  FileDialog& d = ui.file_dialog;
  const char* title = d.for_save ? "Save level as" : "Open level";
  if (!begin_dialog(title, d.requested, ImGuiWindowFlags_NoResize, ImVec2(640.0, 480.0))) return;
  if (ImGui::Button("Up")) enter(d, fs::path(d.folder).parent_path().string());
  tip("the folder above this one");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 160);
  if (ImGui::BeginCombo("##recent", d.folder.c_str())) {
    for (const std::string& f : ui.settings.recent_folders) {
      if (ImGui::Selectable(f.c_str())) enter(d, f);
    }
    ImGui::EndCombo();
  }
  tip("the folder shown; the list holds the folders opened and saved in lately");
  ImGui::SameLine();
  ImGui::Checkbox("all files", &d.all_files);
  tip("shows every file, not only level sources (.txt), level files (.dat) and episodes (.zip)");
  const FolderListing listing = list_folder(d.folder, d.all_files);
  ImGui::BeginChild("files", ImVec2(0, ImGui::GetContentRegionAvail().y - 110), true);
  if (!listing.error.empty())
    ImGui::TextColored(ImVec4(1, 0.45f, 0.45f, 1), "%s", listing.error.c_str());
  // Clicks are noted in the loops and acted on after EndChild, when the listing of the old folder
  // has been drawn in full.
  std::string go_into, chosen;
  for (const std::string& f : listing.folders) {
    if (ImGui::Selectable((f + "/").c_str(), false, ImGuiSelectableFlags_AllowDoubleClick))
      go_into = f;
  }
  for (const std::string& f : listing.files) {
    if (ImGui::Selectable(f.c_str(), f == d.name, ImGuiSelectableFlags_AllowDoubleClick)) {
      std::snprintf(d.name, sizeof d.name, "%s", f.c_str());
      // The first click only copies the name into the field; the second one also sets chosen,
      // which finishes the dialog as the button does.
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) chosen = f;
    }
  }
  ImGui::EndChild();
  if (!go_into.empty()) enter(d, (fs::path(d.folder) / go_into).string());
  ImGui::Text("Name:");
  ImGui::SameLine();
  // The focus goes to the next item, the name field, and only in the frame the window appears, so
  // that it does not pull the focus back later.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(-1);
  const bool enter_key =
      ImGui::InputText("##name", d.name, sizeof d.name, ImGuiInputTextFlags_EnterReturnsTrue);
  tip(".txt for a source that keeps its comments, .dat for the level file the game loads");
  // An empty name gives an empty path, which blocks the finish below. A name that is itself an
  // absolute path replaces the folder when the two are joined.
  const std::string path = d.name[0] == 0 ? "" : (fs::path(d.folder) / d.name).string();
  const std::string pack = pack_for_folder(d.folder, shipped_texture_pack(ui.session.server_path));
  ImGui::TextWrapped("%s %s", d.for_save ? "Saves to" : "Opens",
                     path.empty() ? "(no name yet)" : path.c_str());
  ImGui::TextWrapped(
      "Textures there: %s",
      pack.empty() ? "the built-in set (no textures/texturepack.bin there)" : pack.c_str());
  const bool ok = ImGui::Button(d.for_save ? "Save" : "Open");
  spot(ui, "file dialog ok");
  if ((ok || enter_key || !chosen.empty()) && !path.empty()) finish(ui, path);
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
