// The file dialog's listing.
#include "murov_edit/model/folder_listing.h"

#include <algorithm>
#include <filesystem>

#include "murov_edit/model/level_source_file.h"

namespace fs = std::filesystem;

// Lists a folder's subfolders and files by name, leaving out names that begin with a dot, and
// picks the texture pack for a folder. A folder that cannot be opened gives two empty lists and
// the reason in error.
FolderListing list_folder(const std::string& folder, bool all_files) {
  FolderListing out;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) {
    out.error = folder + ": " + ec.message();
    return out;
  }
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (entry.is_directory(ec)) {
      out.folders.push_back(name);
      continue;
    }
    const std::string ext = entry.path().extension().string();
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // 13 is the length of .autosave.txt, and the name must be longer than that; with all_files the
    // autosaves are listed too.
    const bool autosave =
        name.size() > 13 && name.compare(name.size() - 13, 13, ".autosave.txt") == 0;
    if (all_files || ((lower == ".txt" || lower == ".dat" || lower == ".zip") && !autosave))
      out.files.push_back(name);
  }
  // A directory iterator promises no order. The comparison is by bytes, so B comes before a.
  std::sort(out.folders.begin(), out.folders.end());
  std::sort(out.files.begin(), out.files.end());
  return out;
}

std::string pack_for_folder(const std::string& folder, const std::string& shipped_pack) {
  std::error_code ec;
  const fs::path beside = fs::path(folder.empty() ? "." : folder) / "textures" / "texturepack.bin";
  if (fs::is_regular_file(beside, ec)) return beside.string();
  return shipped_pack;
}
