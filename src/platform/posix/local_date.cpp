// The local date and time on a POSIX host, a browser's C library among them: what the
// save menus show for a save.
#include <time.h>

#include "platform/backend.h"

void host_local_date(PlatformDate* out) {
  const time_t now = time(nullptr);
  tm local;
  if (localtime_r(&now, &local) == nullptr) {
    *out = PlatformDate{2000, 1, 1, 0, 0};
    return;
  }
  *out = PlatformDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min};
}
