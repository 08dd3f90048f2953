// Storage of the input flags.
#include "world/input_state.h"

InputState input;
