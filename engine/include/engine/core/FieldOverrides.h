#pragma once
// Field values from configuration (--config). The document is an object of sections: a section
// named like a registered type ({"AssignAdIds_Kiv": {"admobBanner": "..."}}) sets those fields of
// every component of that type that a scene or template file builds, after the file's own values,
// through the same field readers (types, ranges and enum names are checked as in scene files).
// Values may not reference objects. A bad value is one error line and the field keeps its value;
// the file still loads.
//
// Settings that belong to no placed component (a switch read before any instance exists, a module
// without a component) are `Setting`s: one named key of one section, read through the same readers.
// A section may hold both a type's fields and settings of the same name.
//
// Sections that name neither a registered type nor a setting belong to other readers (the service
// layer's "ads", "network", ...) and are left alone here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The whole document (an empty object when none was given) and its replacement. engine/app's
// Config loads it; every replacement changes the generation.
const Json& configured_document();
void set_configured_document(Json doc);
std::uint64_t configured_generation();
// One top-level section, or an empty object.
const Json& configured_section(std::string_view name);

// Sets each named field of `target`; returns the problems (unknown field, wrong value), each also
// logged as "configuration for <type>: field "<key>": <reason>". Keys claimed by a Setting of the
// type's section are left to it.
std::vector<std::string> apply_field_overrides(Component& target, const Json& values);
// Applies the document's section named by the component's registered type, if any (the scene
// loader calls this for each component it builds, after the file's values).
std::vector<std::string> apply_configured_fields(Component& target);

// The line logged instead of the generic one when a setting's value is refused.
struct BadValueLine {
  log::Level level = log::Level::error;
  std::string text;
};

namespace detail {
using SettingReader = std::function<bool(const Json&, LoadContext&, std::string& error)>;
// Marks `key` of `section` as a setting (component overrides then leave it alone).
void claim_setting(std::string section, std::string key);
// Reads the key with `read` when the section holds it; a refused value is logged (with `line`
// when given) and false is returned, as when the key is absent.
bool read_setting(std::string_view section, std::string_view key, const SettingReader& read,
                  const std::optional<BadValueLine>& line);
}  // namespace detail

// One configured value: `fallback` unless the document's section holds a good value for the key.
// Re-read when the document is replaced, so a refused value is logged once per document.
// Declare it at namespace or class scope (not inside a function): the claim must exist before any
// component of the section's type loads.
template <class F>
class Setting {
 public:
  Setting(std::string section, std::string key, F fallback, std::optional<BadValueLine> bad_value_line = {})
      : section_(std::move(section)), key_(std::move(key)), fallback_(std::move(fallback)),
        line_(std::move(bad_value_line)) {
    detail::claim_setting(section_, key_);
  }

  // The value in force in the current runtime.
  const F& get() const {
    Cached& c = *cache_;
    const std::uint64_t g = configured_generation();
    if (g != c.generation) {
      c.generation = g;
      F read = fallback_;
      const detail::SettingReader reader = [&read](const Json& j, LoadContext& ctx, std::string& err) {
        return FieldTraits<F>::read(j, read, ctx, err);
      };
      c.value = detail::read_setting(section_, key_, reader, line_) ? std::move(read) : fallback_;
    }
    return c.value;
  }

 private:
  struct Cached {
    std::uint64_t generation = ~std::uint64_t{0};
    F value{};
  };
  std::string section_;
  std::string key_;
  F fallback_;
  std::optional<BadValueLine> line_;
  PerRuntime<Cached> cache_;  // each runtime reads its own document
};

}  // namespace engine
