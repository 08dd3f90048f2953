// The user's directories on a POSIX host, by the XDG base directory rule: the data
// directory $XDG_DATA_HOME/murov when that is set to an absolute path, else
// $HOME/.local/share/murov; the settings directory $XDG_CONFIG_HOME/murov, else
// $HOME/.config/murov; the current directory for both in a portable run.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

// Appends text to out (size bytes, *at used); 0 when it does not fit.
int append(char* out, uint32_t size, uint32_t* at, const char* text) {
  const uint32_t n = static_cast<uint32_t>(std::strlen(text));
  if (*at + n + 1 > size) return 0;
  std::memcpy(out + *at, text, n + 1);
  *at += n;
  return 1;
}

// $variable/murov/ when the variable holds an absolute path, else $HOME/under/murov/.
int user_dir(char* out, uint32_t size, const char* variable, const char* under) {
  if (size == 0) return 0;
  out[0] = 0;
  if (platform_state.portable) return 1;
  uint32_t at = 0;
  const char* xdg = std::getenv(variable);
  const char* home = std::getenv("HOME");
  int ok = 0;
  if (xdg != nullptr && xdg[0] == '/') {
    ok = append(out, size, &at, xdg) && append(out, size, &at, "/murov/");
  } else if (home != nullptr && home[0] != 0) {
    ok = append(out, size, &at, home) && append(out, size, &at, under) &&
         append(out, size, &at, "/murov/");
  }
  if (!ok) out[0] = 0;
  return ok;
}

}  // namespace

int platform_user_data_dir(char* out, uint32_t size) {
  return user_dir(out, size, "XDG_DATA_HOME", "/.local/share");
}

int platform_user_config_dir(char* out, uint32_t size) {
  return user_dir(out, size, "XDG_CONFIG_HOME", "/.config");
}
