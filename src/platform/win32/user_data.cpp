// The user's data and settings directory on Windows: %APPDATA%\murov, or the current
// directory for a portable run.
#include <windows.h>

#include "platform/platform.h"
#include "platform/platform_state.h"

int platform_user_data_dir(char* out, uint32_t size) {
  if (size == 0) return 0;
  out[0] = 0;
  if (platform_state.portable) return 1;
  constexpr char SUFFIX[] = "\\murov\\";
  char appdata[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("APPDATA", appdata, sizeof appdata);
  if (n == 0 || n >= sizeof appdata || n + sizeof SUFFIX > size) return 0;
  for (DWORD i = 0; i < n; ++i) out[i] = appdata[i];
  for (uint32_t i = 0; i < sizeof SUFFIX; ++i) out[n + i] = SUFFIX[i];
  return 1;
}

// Windows keeps the settings beside the saves.
int platform_user_config_dir(char* out, uint32_t size) { return platform_user_data_dir(out, size); }
