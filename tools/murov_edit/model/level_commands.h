// The editing commands: one line of text each, applied to an editor level. A command is a
// statement of the level text format, which adds or sets what it adds or sets in a
// source, or one of the editing verbs (rect, fill, delete, move, set, reorder). The
// document verbs (new, open, save, undo, ...) are the session's.
#pragma once

#include <string>

#include "murov_edit/model/edit_level.h"

// The kinds of record a verb names, in the order of their tables.
enum class RecordKind { ENTITY, PORTAL, LIGHT, EVENT, TEXT };

// True when line is a statement or an editing verb this file applies.
bool is_level_command(const std::string& line);

// Applies one command. On failure returns false with error as "what is wrong" and level
// as it was. A comment after a statement that adds a record goes with the record.
bool apply_level_command(EditLevel& level, const std::string& line, std::string& error);
