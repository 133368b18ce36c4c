#pragma once
// The engine's SDL window as the main loop sees it (engine/app only).

#include "engine/app/AppWindow.h"
#include "engine/input/SdlInput.h"

namespace engine {

class Renderer;

class AppSdlWindow final : public AppWindow {
 public:
  // Both outlive the window.
  AppSdlWindow(Renderer& renderer, const SdlInputMapping& mapping) : renderer_(renderer), mapping_(mapping) {}

  void poll_events(Clock&) override {}
  // SDL's own wait, bounded by the deadline: events wake it, the timeout only bounds it.
  bool wait_events(Clock& clock, double deadline) override;
  bool visible() const override;
  bool vsync() const override;
  int presents() const override;
  void present_again() override;

 private:
  Renderer& renderer_;
  const SdlInputMapping& mapping_;
};

}  // namespace engine
