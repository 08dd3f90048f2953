// What the file dialog shows of a folder: its subfolders and its level files (sources,
// level files and episodes' zip files, or every file), each sorted by name, and which
// texture pack a level saved there would be shown with.
#pragma once

#include <string>
#include <vector>

struct FolderListing {
  std::string error;  // why the folder cannot be read; "" when it can
  std::vector<std::string> folders, files;
};

FolderListing list_folder(const std::string& folder, bool all_files);

// The pack a level in folder uses: textures/texturepack.bin there when it exists, else
// the pack the game ships (shipped_pack, "" for none), else "" for the built-in set.
std::string pack_for_folder(const std::string& folder, const std::string& shipped_pack);
