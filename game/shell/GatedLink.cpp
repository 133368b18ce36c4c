#include "game/shell/GatedLink.h"

#include "game/shell/ParentalGate.h"
#include "services/Runtime.h"

namespace game {

void open_after_gate(std::string address, std::function<void()> after) {
  ParentalGate::ask([address = std::move(address), after = std::move(after)] {
    // A page that could not open (a refused address, no browser) means nothing: keep the flags unset.
    if (services::current().links().open(address) && after) after();
  });
}

}  // namespace game
