// Storage of the TextureBank, static for the life of the process.
#include "assets/texture_bank.h"

TextureBank texture_bank;
