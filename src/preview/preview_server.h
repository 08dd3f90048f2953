// The editor preview server: with "--preview:NAME" as the first argument the program
// renders frames for a host editor through the shared-memory block NAME until the host
// asks it to quit or ends.
#pragma once

// Returns at once when world.level_path does not begin with "--preview:". Otherwise it
// never returns: it serves the block named by the rest of the path and ends the process
// with exit code 0 when the host writes the quit status or its process ends, and 2 when
// the block cannot be opened, is not a version-2 preview block, names a host process that
// cannot be watched, or carries a request with a value out of range.
void run_preview_server();
