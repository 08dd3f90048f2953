// murov-preview: renders one frame of a level file through a real preview server process,
// exactly as an editor would ask for it, and writes it as PNG or BMP.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs murov-preview with args (without the program name); default_server is the game
// binary to start when --server is not given. Messages go to err, --help to out. Returns
// the exit code: 0 when the image was written, 1 on any failure.
int run_preview_tool(const std::vector<std::string>& args, const std::string& default_server,
                     std::ostream& out, std::ostream& err);
