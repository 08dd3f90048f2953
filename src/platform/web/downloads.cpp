// Files the game writes for the player (a screenshot, a recording) leave the browser as
// downloads: the page offers each one once it has been written and closed.
#include "platform/backend.h"
#include "platform/web/web_page.h"

void web_offer_player_file(const char* name) {
  if (name != nullptr && name[0] != 0) murov_web_offer_file(name);
}
