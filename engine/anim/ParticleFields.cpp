// Scene-data readers of the particle system's field types.

#include <cmath>
#include <cstdlib>

#include "engine/anim/ParticleSystem.h"

namespace engine {
namespace {

// Channels go through a local array, so `out` is untouched when a later channel is bad.
bool read_channels(const Json& j, Color& out, std::string& err) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) {
    err = "expected [r, g, b] or [r, g, b, a] with channels 0..1, or \"#rrggbb\"";
    return false;
  }
  // Alpha starts opaque: [1, 0.5, 0] reads as [1, 0.5, 0, 1].
  float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < j.size(); ++i) {
    double d = 0.0;
    if (!detail::read_number(j[i], d, err)) return false;
    if (d < 0.0 || d > 1.0) {
      err = "colour channels run from 0 to 1";
      return false;
    }
    ch[i] = static_cast<float>(d);
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

bool read_hex(const std::string& text, Color& out, std::string& err) {
  // Size is tested first, so text[0] exists when it is read. Once the digits are checked too,
  // strtoul below has no bad input to report.
  const bool shape = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!shape) {
    err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"";
    return false;
  }
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
  };
  // "#ff8000" gives byte(1) = 255, byte(3) = 128 and byte(5) = 0; without a fourth pair alpha is
  // 255.
  out = Color::from_rgba8(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
  return true;
}

}  // namespace

bool FieldTraits<ParticleColor>::read(const Json& j, ParticleColor& v, LoadContext&, std::string& err) {
  Color c;
  // Anything but a string goes to read_channels, whose error text names both accepted forms.
  const bool ok = j.is_string() ? read_hex(j.get<std::string>(), c, err) : read_channels(j, c, err);
  if (ok) v.value = c;
  return ok;
}

// Null and the empty string both mean no sprite and skip the asset check; ParticleSystem::draw
// then uses plain rectangles. A path that fails the check leaves the old one in place.
bool FieldTraits<SpritePath>::read(const Json& j, SpritePath& v, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    v.path.clear();
    return true;
  }
  if (!j.is_string()) {
    err = "expected the content path of a sprite, such as \"art/fx/star.svg\"";
    return false;
  }
  const std::string path = j.get<std::string>();
  if (!path.empty() && !ctx.check_asset(path, err)) return false;
  v.path = path;
  return true;
}

bool FieldTraits<FloatRange>::read(const Json& j, FloatRange& v, LoadContext&, std::string& err) {
  double lo = 0.0, hi = 0.0;
  if (j.is_number()) {
    if (!detail::read_number(j, lo, err)) return false;
    // A lone number is a range of zero width: 2 becomes {2, 2}, so each draw from it gives 2.
    hi = lo;
  } else if (j.is_array() && j.size() == 2) {
    if (!detail::read_number(j[0], lo, err) || !detail::read_number(j[1], hi, err)) return false;
    if (lo > hi) {
      err = "the range's first number (the least) is above its second";
      return false;
    }
  } else {
    err = "expected a number or a range [min, max]";
    return false;
  }
  v = {static_cast<float>(lo), static_cast<float>(hi)};
  return true;
}

// Checks a burst on its own; whether its time fits the cycle is settled in ParticleSim::configure,
// where the duration is known.
bool FieldTraits<ParticleBurst>::read(const Json& j, ParticleBurst& v, LoadContext&, std::string& err) {
  // The size test also refuses extra keys, so a misspelt addition is reported instead of ignored.
  if (!j.is_object() || !j.contains("time") || !j.contains("count") || j.size() != 2) {
    err = "expected a burst {\"time\": seconds, \"count\": particles}";
    return false;
  }
  double time = 0.0;
  if (!detail::read_number(j["time"], time, err)) return false;
  // The integer test must come first, since get would throw on a string. The upper bound also
  // keeps the cast to int below in range.
  if (!j["count"].is_number_integer() || j["count"].get<long long>() < 0 ||
      j["count"].get<long long>() > 1'000'000) {
    err = "a burst's count is a whole number from 0 to 1000000";
    return false;
  }
  if (time < 0.0) {
    err = "a burst's time is 0 or more seconds";
    return false;
  }
  v = {static_cast<float>(time), static_cast<int>(j["count"].get<long long>())};
  return true;
}

}  // namespace engine
