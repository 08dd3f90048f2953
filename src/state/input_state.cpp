// Storage of the input flags.
#include "state/input_state.h"

InputState input;
