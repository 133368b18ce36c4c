#include "Types.h"

#include "engine/ui/Ui.h"

void register_types() { engine::ui::register_all(); }
