#include "murov_edit/ui/editor_window.h"
int run_editor_window(const EditorOptions&) { return 1; }
