#pragma once
// Registers every component type the content may use: the engine's built-ins and the game's.
void register_types();
