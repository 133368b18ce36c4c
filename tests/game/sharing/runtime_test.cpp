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

namespace {

struct Piece {
  const char* name;
  std::function<void()> set;
  std::function<bool()> is_set;
};

const game::WallTime noon = game::from_local({2024, 3, 5, 12, 0, 0});

TEST(SharingState, EachRuntimeKeepsItsOwn) {
  game::sharing::register_types();
  const Piece pieces[] = {
      {"the sharer", [] { engine::SceneObject::create("Share")->add_component<game::GeneralScript>(); },
       [] { return game::GeneralScript::_instance->get() != nullptr; }},
      {"the toast", [] { engine::SceneObject::create("Toast")->add_component<game::ToastMessage>(); },
       [] { return game::ToastMessage::Instance->get() != nullptr; }},
      {"the camera", [] { engine::SceneObject::create("Camera")->add_component<game::CaptureScrn>(); },
       [] { return game::CaptureScrn::Instance->get() != nullptr; }},
      {"the wall clock", [] { game::set_wall_clock([] { return noon; }); }, [] { return game::local_now() == noon; }},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    engine::Runtime other;
    {
      engine::Runtime::Use use(other);
      p.set();
      EXPECT_TRUE(p.is_set());
    }
    EXPECT_FALSE(p.is_set());  // the test's own runtime never saw it
    engine::Runtime::Use use(other);
    EXPECT_TRUE(p.is_set());
  }
}

}  // namespace
