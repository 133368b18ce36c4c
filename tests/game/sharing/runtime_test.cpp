// Two runtimes side by side: the sharing objects reached by name and the wall clock belong to the
// runtime they were set in.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/sharing/CaptureScrn.h"
#include "game/sharing/GeneralScript.h"
#include "game/sharing/LocalClock.h"
#include "game/sharing/Register.h"
#include "game/sharing/ToastMessage.h"
#include "tests/support/RuntimeCases.h"

namespace {

// Kept at namespace scope so that the lambdas below can use it without capturing anything.
const game::WallTime noon = game::from_local({2024, 3, 5, 12, 0, 0});

TEST(SharingState, EachRuntimeKeepsItsOwn) {
  game::sharing::register_types();
  // Each case is a label, a change to make in a runtime, and a question that tells whether the
  // change can be seen. The first three create an object with the component and ask whether the
  // class-wide holder now points at one; the clock case sets a fixed time and asks for exactly
  // that time back.
  const testing_support::RuntimeCase pieces[] = {
      {"the sharer", [] { engine::SceneObject::create("Share")->add_component<game::GeneralScript>(); },
       [] { return game::GeneralScript::_instance->get() != nullptr; }},
      {"the toast", [] { engine::SceneObject::create("Toast")->add_component<game::ToastMessage>(); },
       [] { return game::ToastMessage::Instance->get() != nullptr; }},
      {"the camera", [] { engine::SceneObject::create("Camera")->add_component<game::CaptureScrn>(); },
       [] { return game::CaptureScrn::Instance->get() != nullptr; }},
      {"the wall clock", [] { game::set_wall_clock([] { return noon; }); }, [] { return game::local_now() == noon; }},
  };
  testing_support::expect_change_stays_in_its_runtime(pieces);
}

}  // namespace
