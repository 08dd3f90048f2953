// Whole-file reads and safe writes for the command-line tools (host code: the heap and
// std streams are fine here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a file into bytes, all of it when it has at most max_size bytes, else only the
// first max_size + 1; real_size is its whole size. False with a message when it cannot be
// read.
bool read_file_bytes(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
                     uint64_t& real_size, std::string& error);

// Writes bytes to path through a neighbouring temporary file, so a failed write leaves no
// half file behind and an existing one untouched. Creates missing parent directories.
bool write_file_bytes(const std::string& path, const std::string& bytes, std::string& error);
