#pragma once
// Registers every component type the content may use: the engine's built-ins and the game's.

#include <string>
#include <vector>

void register_types();

// The game's registered behaviours that some scene or template must hold (all of them but the
// code-only ones); call after register_types().
std::vector<std::string> behaviours_to_place();
