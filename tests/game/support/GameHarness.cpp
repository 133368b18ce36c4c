/*
 * Builds a running game on top of the engine harness and can end and start it again within one
 * test. Construction and restart both go through start_game, which registers the game's types,
 * installs services made of fakes and forces the network to count as reachable. The first game
 * lives in the runtime the test already has; a restart puts the next one in a runtime held by
 * restarted_. Teardown runs in the order world, services, settings, runtime, since the later ones
 * carry the earlier.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/Reachability.h"
#include "engine/store/Settings.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/ScreenSpace.h"
#include "game/Register.h"
#include "services/Runtime.h"

namespace testing_support {

// Members are destroyed in reverse order, so the use of the runtime ends before the runtime itself
// goes.
struct GameHarness::Restarted {
  engine::Runtime runtime;
  engine::Runtime::Use use{runtime};
};

GameHarness::GameHarness(std::filesystem::path content) : GameHarness(HarnessOptions{std::move(content)}) {}

// content_ keeps the resolved folder, because a restart has to load the same project again.
GameHarness::GameHarness(const HarnessOptions& options)
    : Harness(options), content_(options.content.empty() ? content_dir() : options.content) {
  start_game();
}

void GameHarness::start_game() {
  game::register_all();
  services::Services::Overrides o;
  auto a = std::make_unique<services::fakes::FakeAdMob>();
  auto l = std::make_unique<services::fakes::FakeAppLovin>();
  auto v = std::make_unique<services::fakes::FakeVelto>();
  auto p = std::make_unique<services::fakes::FakePinger>();
  auto r = std::make_unique<services::fakes::FakeRemoteSettings>();
  auto t = std::make_unique<services::fakes::FakeToasts>();
  auto an = std::make_unique<services::fakes::FakeAnalytics>();
  auto li = std::make_unique<services::fakes::FakeLinks>();
  // The raw pointers are taken before the moves below empty the unique_ptrs. The services own the
  // fakes, so these pointers go stale when the services stop and are set afresh by the next start.
  admob = a.get();
  applovin = l.get();
  velto = v.get();
  pinger = p.get();
  remote = r.get();
  toasts = t.get();
  analytics = an.get();
  links = li.get();
  o.admob = std::move(a);
  o.applovin = std::move(l);
  o.velto = std::move(v);
  o.pinger = std::move(p);
  o.remote_settings = std::move(r);
  o.toasts = std::move(t);
  o.analytics = std::move(an);
  o.links = std::move(li);
  services::ServiceConfig config;
  config.data_dir = data_dir();
  services::install(std::make_unique<services::Services>(config, std::move(o)));
  engine::net::force_reachability(engine::net::Reachability::reachable);
}

GameHarness::~GameHarness() {
  engine::World::get().clear();
  services::stop();
  if (restarted_) {
    engine::Settings::close();
    engine::ui::set_renderer(nullptr);
    restarted_.reset();  // back in the test's runtime, which the engine harness takes down
    log().follow_current_runtime();
  }
}

void GameHarness::restart() {
  // The running game ends; its settings file keeps what was committed.
  engine::World::get().clear();
  services::stop();
  engine::Settings::close();
  // The old runtime goes before the new one is made; assigning directly would build the second
  // while the first was still in use.
  restarted_.reset();
  restarted_ = std::make_unique<Restarted>();
  log().follow_current_runtime();
  // The engine as the harness set it up for the test, in the new runtime.
  engine::Engine::install_frame_hooks();
  if (!engine::Project::load(content_)) engine::Project::set_content_root(content_);
  engine::Time::set_time_scale(1);
  engine::Random::seed(1);
  engine::ui::set_renderer(renderer());
  if (!engine::Settings::open(data_dir())) ADD_FAILURE() << "the settings in " << data_dir() << " cannot be opened again";
  start_game();
}

bool GameHarness::swipe_into_view(std::string_view name, float margin) {
  for (int i = 0;; ++i) {
    engine::SceneObject* o = find(name);
    if (!o) return false;
    const auto p = engine::ui::screen_point_of(*o);
    if (!p) return false;
    if (p->x > margin && p->x < 1920.f - margin) return true;
    // The position is tested before this limit, so the sixth swipe still gets its result looked
    // at.
    if (i == 6) return false;
    // An object at x = 100 with margin 150 gives dx = 700: the drag runs from x = 610 to 1310 and
    // pulls the content right.
    const float dx = p->x <= margin ? 700.f : -700.f;
    drag(glm::vec2(960.f - dx / 2, 60.f), glm::vec2(960.f + dx / 2, 60.f), 0.6);
    advance(1.5);
  }
}

}  // namespace testing_support
