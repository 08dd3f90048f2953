// The file layer's side of a mounted assets folder (platform_mount_assets): the back ends'
// file functions ask here first, so a mounted file opens, reads and closes like any other.
// A mounted file's handle is a small negative number below PLATFORM_NO_FILE, which no
// host handle ever is (descriptors are not negative; Windows file handles are positive).
#pragma once

#include <cstdint>

// For an engine path: 1 when the mount answers for it (a relative path into the assets
// folder while something is mounted), with *file the handle or PLATFORM_NO_FILE when the
// mount holds no such file or every reader is taken; 0 when the disk answers.
int mounted_open(const char* path, int32_t* file);

// 1 when the path lies in the mounted assets folder (whether or not the file is there):
// then nothing may be written there.
int mounted_path(const char* path);

// The mounted file a path names: 1 with its bytes, 0 when the mount does not hold it.
int mounted_bytes(const char* path, const uint8_t** data, uint32_t* size);

int is_mounted_file(int32_t file);
int mounted_read(int32_t file, void* buffer, uint32_t n, uint32_t* got);
uint32_t mounted_size(int32_t file);
void mounted_close(int32_t file);
