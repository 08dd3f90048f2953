// The game's console on Windows. murov.exe is a program of the Windows subsystem, so
// started from Explorer it opens no console window; started from a console it writes its
// help, its errors and the timedemo line there, by attaching to its parent's console. Output
// that the parent redirected (a pipe, a file) is used as it is.
#include <windows.h>

#include <cstdio>

#include "platform/backend.h"

namespace {

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attach_parent_console() {
  const bool out = usable(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool err = usable(GetStdHandle(STD_ERROR_HANDLE));
  if (out && err) return;  // redirected, or a console program's own console
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: none
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}
