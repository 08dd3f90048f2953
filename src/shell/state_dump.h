// The world state as one JSON object, written at exit for tests and shared runs.
#pragma once

#include <cstdint>

// Writes the dump to path; returns 1 on success, 0 when it could not be written whole.
int write_state_dump(const char* path);

// Why the last write_state_dump returned 0, in words; "" after a success.
const char* state_dump_failure();

// Composes the dump into buffer (size bytes) and returns its length, or 0 when it does
// not fit with a terminating NUL. write_state_dump composes into a fixed buffer of its own.
uint32_t compose_state_dump(char* buffer, uint32_t size);
