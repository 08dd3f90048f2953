// The editor's window: Dear ImGui over SDL2's renderer, a thin layer over an EditSession.
#pragma once

#include <string>

struct EditorOptions {
  std::string file;      // the level to open; "" for a new one
  std::string server;    // the game binary that serves the 3D view
  std::string textures;  // a texture pack instead of the level's own; "" for that one
};

// Runs the window until it is closed; the process's exit code.
int run_editor_window(const EditorOptions& options);
