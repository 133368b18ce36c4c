// Two runtimes side by side keep their own user-interface state, and the data folder's lock
// belongs to the runtime that took it.

#include <functional>
#include <random>

#include "UiFixture.h"
#include "engine/app/WindowPlace.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Modal.h"

namespace ui_test {
namespace {

using engine::Runtime;

// State that belongs to the current runtime is read before, during and after a block in which
// another runtime is current. The first test does this with a table of probes, each returning an
// address, and compares the addresses across the switch. The second does it with folder locks,
// where success or refusal tells which runtime holds a folder. In both, a Runtime::Use placed
// after its Runtime makes that runtime current until the block ends.
struct Probe {
  const char* what;
  std::function<const void*()> value;  // what the current runtime has
  bool none_in_a_fresh_runtime;        // else a fresh runtime has one of its own
};

class UiRuntimes : public UiTest {};

TEST_F(UiRuntimes, EachRuntimeKeepsItsOwnCameraPanelSelectionAndRenderer) {
  h.load_fixture(scene(R"([{"id": "panel", "name": "panel", "transform": {"size": [400, 400]},
                            "components": [{"type": "Image"}, {"type": "Modal"}]}])"));
  // Without a selection the probe for it would be null from the start, and the check for a null in
  // the second runtime would prove nothing.
  engine::ui::EventSystem::set_selected(h.find("panel"));
  h.frame();
  // Each function looks up its value when called, so the same list can be asked again under
  // another runtime. The sprite cache is returned by reference and has no null state, so for it a
  // different address is expected instead.
  const std::vector<Probe> probes{
      {"main camera", [] { return static_cast<const void*>(engine::ui::Camera::main()); }, true},
      {"top panel", [] { return static_cast<const void*>(engine::ui::Modal::top()); }, true},
      {"selected object", [] { return static_cast<const void*>(engine::ui::EventSystem::current_selected()); }, true},
      {"renderer", [] { return static_cast<const void*>(engine::ui::renderer()); }, true},
      {"sprite cache", [] { return static_cast<const void*>(&engine::ui::textures()); }, false},
  };
  std::vector<const void*> first;
  for (const Probe& p : probes) {
    first.push_back(p.value());
    EXPECT_NE(first.back(), nullptr) << p.what;
  }
  {
    Runtime second;
    Runtime::Use use(second);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      const void* v = probes[i].value();
      if (probes[i].none_in_a_fresh_runtime) EXPECT_EQ(v, nullptr) << probes[i].what;
      else EXPECT_NE(v, first[i]) << probes[i].what;
    }
    // Its own camera is its main one; the first runtime's never shows here.
    engine::SceneObject* cam = engine::SceneObject::create("second camera");
    // Tagged before the component is added, so the object already counts as a main camera when its
    // Camera appears.
    cam->set_tag("MainCamera");
    auto& camera = cam->add_component<engine::ui::Camera>();
    EXPECT_EQ(engine::ui::Camera::main(), &camera);
  }
  // The second runtime had a main camera of its own and has been dropped; neither may have changed
  // what the first one points to.
  for (std::size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i].value(), first[i]) << probes[i].what;
  h.frame();
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

// Only builds a path, with a random number so that runs do not meet in the same folder; nothing is
// created here.
std::filesystem::path fresh_folder(const char* name) {
  std::random_device rd;
  return std::filesystem::temp_directory_path() / ("playrooms-lock-" + std::to_string(rd()) + "-" + name);
}

TEST(DataFolderLock, EachRuntimeHoldsItsOwnAndDroppingItLetsGo) {
  const std::filesystem::path first = fresh_folder("first"), second = fresh_folder("second");
  ASSERT_TRUE(engine::lock_data_dir(first));
  {
    Runtime other;
    Runtime::Use use(other);
    EXPECT_FALSE(engine::lock_data_dir(first)) << "another runtime's lock was let go";
    EXPECT_TRUE(engine::lock_data_dir(second));
  }
  {
    Runtime third;
    Runtime::Use use(third);
    // The first folder is still held by the outer runtime, although a runtime that was refused it
    // has since been dropped.
    EXPECT_FALSE(engine::lock_data_dir(first));
    EXPECT_TRUE(engine::lock_data_dir(second)) << "the dropped runtime still holds its lock";
  }
  // Runs with the outer runtime current, so it gives up the first folder, which the fourth runtime
  // can then take.
  engine::release_data_lock();
  {
    Runtime fourth;
    Runtime::Use use(fourth);
    EXPECT_TRUE(engine::lock_data_dir(first));
  }
  // The error_code overloads do not throw, so a failed clean-up cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(first, ec);
  std::filesystem::remove_all(second, ec);
}

}  // namespace
}  // namespace ui_test
