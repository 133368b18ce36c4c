/*
 * Keeps one Services object per runtime in a slot and drives it from a world hook in the input
 * phase. start() turns the config document into a ServiceConfig, sets the forced reachability and
 * hands the new services to install(), which fills the slot and connects the AppLovin events.
 * Lookup, stop() and the hook all work on that same slot.
 */
#include "services/Runtime.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Ping.h"
#include "engine/net/Reachability.h"

namespace services {
namespace {

constinit engine::PerRuntime<std::unique_ptr<Services>> slot_value;

std::unique_ptr<Services>& slot() {
  return *slot_value;
}

void install_hook() {
  static engine::PerRuntime<bool> installed;  // the hooks belong to each runtime's world
  if (*installed) return;
  installed = true;
  engine::World::get().add_hook(engine::Phase::input, "services", [] {
    engine::net::Http::poll();
    engine::net::Ping::poll_all();
    // The slot is read again each frame, so replaced services are picked up without a second hook,
    // and after stop() only the two polls above still run.
    if (slot()) slot()->update(engine::Time::unscaled_delta_time());
  });
}

}  // namespace

// `services` must not be null, as it is used at once. Services already in the slot are destroyed
// here, so references taken earlier from current() end with them.
Services& install(std::unique_ptr<Services> services) {
  slot() = std::move(services);
  // AppLovin addresses its event texts to a scene object by name, as a named message.
  slot()->applovin().set_event_sink([](const std::string& receiver, const std::string& event) {
    engine::SceneObject* target = engine::SceneObject::find(receiver);
    if (!target) {
      engine::log::warningf("AppLovin event {} for '{}' dropped: no such object", event, receiver);
      return;
    }
    target->send_message("onAppLovinEventReceived", event);
  });
  install_hook();
  return *slot();
}

Services& start(const nlohmann::json& config_document, const std::filesystem::path& data_dir,
                Services::Overrides overrides) {
  ServiceConfig config = parse_service_config(config_document);
  if (!data_dir.empty()) config.data_dir = data_dir;
  switch (config.network) {
    case NetworkState::offline: engine::net::force_reachability(engine::net::Reachability::none); break;
    case NetworkState::online: engine::net::force_reachability(engine::net::Reachability::reachable); break;
    // Clears a state that an earlier start() may have forced.
    case NetworkState::automatic: engine::net::force_reachability(std::nullopt); break;
  }
  return install(std::make_unique<Services>(std::move(config), std::move(overrides)));
}

Services& current() {
  if (!slot()) throw std::logic_error("the services have not been started");
  return *slot();
}

bool running() { return slot() != nullptr; }

void stop() {
  slot().reset();
  engine::net::force_reachability(std::nullopt);
}

}  // namespace services
