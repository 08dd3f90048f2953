// The editor preview server: with "--preview:NAME" as the first argument the program
// renders frames for a host editor through the shared-memory block NAME until the host
// asks it to quit or ends.
#pragma once

// Never returns: serves the shared-memory block block_name and ends the process with exit
// code 0 when the host writes the quit status or its process ends, and 2 when the block
// cannot be opened, is not a version-2 preview block, names a host process that cannot be
// watched, or carries a request with a value out of range.
[[noreturn]] void run_preview_server(const char* block_name);
