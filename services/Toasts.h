#pragma once
// Toasts: short notices shown one after another at the bottom of the screen.

#include <optional>
#include <string>

namespace services {

enum class ToastLength { short_toast, long_toast };
inline constexpr double short_toast_seconds = 2.0;
inline constexpr double long_toast_seconds = 3.5;
double toast_seconds(ToastLength length);

class Toasts {
 public:
  virtual ~Toasts() = default;
  // Queues `text` behind the toasts already waiting; an empty text is ignored with a warning.
  virtual void show(std::string text, ToastLength length = ToastLength::short_toast) = 0;
  // The text on screen now (for drawing), or nullopt when no toast is showing.
  virtual std::optional<std::string> current() const = 0;
  // Advances the toast on screen by `dt` seconds of unscaled time.
  virtual void update(double dt) = 0;
};

}  // namespace services
