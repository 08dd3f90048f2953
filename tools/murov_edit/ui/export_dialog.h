// File > Export episode: a dialog with the episode's fields that issues the session's
// export_episode and shows the problems that kept it from being written.
#pragma once

#include <string>

struct Ui;

struct ExportDialog {
  bool ask = false;  // open it at the next frame
  char out[512] = {};
  char name[128] = {};
  char start[32] = {};
  char author[128] = {};
  char version[32] = {};
  char description[1024] = {};
  std::string problems;  // of the last try, shown in the dialog
};

void draw_export_dialog(Ui& ui);
