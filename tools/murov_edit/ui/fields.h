// The selection's and the other panels' fields: each shows a value, refuses what the level
// cannot hold with a message, explains itself in a tooltip, and issues its command when
// the edit is done.
#pragma once

#include <cstdint>
#include <string>

#include "murov_edit/ui/editor_ui.h"
#include "murov_level/level_words.h"

std::string hex_colour(uint32_t c);

// An integer between low and high; a value outside is refused with a message.
void int_field(Ui& ui, const char* label, int32_t value, int32_t low, int32_t high,
               const std::string& command_head, const char* help);
void colour_field(Ui& ui, const char* label, uint32_t value, const std::string& command_head,
                  const char* help);
void name_combo(Ui& ui, const char* label, const NameValue* table, uint32_t value,
                const std::string& command_head, const char* help);
