// The dialogs, drawn each frame; each opens when its request is set.
#include "murov_edit/ui/editor_ui.h"

void draw_dialogs(Ui& ui) {
  draw_file_dialog(ui);
  draw_unsaved_dialog(ui);
  draw_invalid_dialog(ui);
  draw_autosave_dialog(ui);
  draw_help_dialog(ui);
  draw_export_dialog(ui);
  draw_error_dialog(ui);
}
