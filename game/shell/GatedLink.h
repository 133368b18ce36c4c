#pragma once
// Links that leave the game: each opens only after the parental gate has been passed.

#include <functional>
#include <string>

namespace game {

// Asks the parental gate, then opens `address` in the browser or store and, once it opened, runs
// `after` (which stores what the opening means). A failed or cancelled gate opens and runs nothing;
// an address that cannot open runs nothing either.
void open_after_gate(std::string address, std::function<void()> after = {});

}  // namespace game
