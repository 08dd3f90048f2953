// Storage of the TextureBank, static for the life of the process.
#include "assets/texture_bank.h"

TextureBank texture_bank;

// Not engine state: it counts writes over the whole process, so that a reset (which writes
// the bank too) never brings it back to a count something was made at.
uint32_t texture_bank_changes = 1;

void texture_bank_changed() { texture_bank_changes += 1; }

uint32_t texture_bank_change_count() { return texture_bank_changes; }
