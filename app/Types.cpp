#include "Types.h"

void register_types() {}
