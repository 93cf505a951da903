#include "core/shared_state.h"

SharedState shared;
