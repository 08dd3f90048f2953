// The world state as one JSON object, written at exit for tests and shared runs.
#pragma once

// Writes the dump to path; returns 1 on success.
int write_state_dump(const char* path);
