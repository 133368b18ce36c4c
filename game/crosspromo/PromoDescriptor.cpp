/*
 * Turns the JSON text of a descriptor into a CrossPromoDescriptor, or into nothing when any part
 * of it breaks a rule. The checks go from cheap to costly: byte size, nesting depth during the
 * parse, list length, then the fields of each item. A failed check throws Refused, and the one
 * catch in parse_descriptor turns it, like the JSON library's own exceptions, into log lines and
 * nullopt, so no half-filled descriptor gets out.
 */
#include "game/crosspromo/PromoDescriptor.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game::crosspromo {

namespace {

using Json = nlohmann::json;

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Absent and null count as the same: empty text for an optional field, a fault for a required one.
// A present value of another type is a fault even when the field is optional, and it refuses the
// whole descriptor.
std::string item_text(const Json& node, const char* key, bool required) {
  const auto it = node.find(key);
  if (it == node.end() || it->is_null()) {
    if (required) throw Refused(fmt::format("an app has no \"{}\"", key));
    return {};
  }
  if (!it->is_string()) throw Refused(fmt::format("an app's \"{}\" is not text", key));
  const auto& s = it->get_ref<const std::string&>();
  if (s.size() > max_item_text) throw Refused(fmt::format("an app's \"{}\" is longer than {} bytes", key, max_item_text));
  if (required && s.empty()) throw Refused(fmt::format("an app's \"{}\" is empty", key));
  return s;
}

AppItem parseItem(const Json& node) {
  if (!node.is_object()) throw Refused("an app entry is not an object");
  return AppItem{item_text(node, "AppTitle", false), item_text(node, "IconUrl", false), item_text(node, "Id", true)};
}

}  // namespace

// `max` bounds the output, not the input, and is tested before each character, so the last escape
// may run up to three bytes over. With a max of 4, "abc" and a newline give abc, the two-character
// escape and the dots.
std::string log_safe(std::string_view text, std::size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max) + 8);
  for (std::size_t i = 0; i < text.size() && out.size() < max; ++i) {
    // Unsigned, so that the bytes of multi-byte UTF-8 characters (0x80 and up) don't compare as
    // negative and get escaped as control characters.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
    else out += static_cast<char>(c);
  }
  if (out.size() >= max) out += "...";
  return out;
}

std::optional<CrossPromoDescriptor> parse_descriptor(std::string_view json, std::string_view own_id,
                                                     std::string_view parse_error, bool with_reason) {
  try {
    engine::log::info("result.version " + log_safe(json));
    if (json.size() > max_descriptor_bytes)
      throw Refused(fmt::format("{} bytes is over the limit of {}", json.size(), max_descriptor_bytes));
    // The depth is refused while parsing, before any nested value is built.
    const Json::parser_callback_t depth_guard = [](int depth, Json::parse_event_t, Json&) {
      // Throwing ends the parse at once; returning false would only drop this value and read on.
      if (depth > max_descriptor_depth) throw Refused(fmt::format("nested deeper than {}", max_descriptor_depth));
      return true;
    };
    const Json doc = Json::parse(json.begin(), json.end(), depth_guard);
    engine::log::info("result.version " + log_safe(doc.dump()));
    if (!doc.is_object()) throw Refused("the document is not an object");
    CrossPromoDescriptor d;
    if (const auto v = doc.find(KEY_VERSION); v != doc.end() && v->is_number()) {
      const double n = v->get<double>();
      // The range is tested before the cast because converting a double that int cannot hold is
      // undefined. A fraction is cut off: 2.9 reads as 2, while 3e9 reads as 0.
      d.Version = n >= -2147483648.0 && n <= 2147483647.0 ? static_cast<int>(n) : 0;
    }
    engine::log::info(fmt::format("result.version {}", d.Version));
    const std::string list_key = std::string(KEY_APPLIST) + std::string(KEY_ANDROID);
    Json list = Json::array();
    if (const auto l = doc.find(list_key); l != doc.end() && !l->is_null()) {
      if (!l->is_array()) throw Refused("\"" + list_key + "\" is not a list");
      list = *l;
    }
    engine::log::info("result.Array " + log_safe(list.dump()));
    if (list.size() > static_cast<std::size_t>(max_descriptor_apps))
      throw Refused(fmt::format("{} apps listed, more than {}", list.size(), max_descriptor_apps));
    d.AppsCount = static_cast<int>(list.size());
    for (const Json& node : list) {
      AppItem item = parseItem(node);
      // The running app's entry is parsed before it is skipped, so a fault in it still refuses the
      // list. Skipping moves later items up: with five apps listed, this one among them, AppsCount
      // is 5 and Items has 4.
      if (item.Id != own_id) d.Items.push_back(std::move(item));
    }
    return d;
  } catch (const std::exception& e) {
    if (with_reason) engine::log::error(std::string(parse_error) + " " + log_safe(e.what(), 512));
    else {
      engine::log::error(std::string(parse_error));
      engine::log::warning("cross-promotion descriptor refused: " + log_safe(e.what(), 512));
    }
    return std::nullopt;
  }
}

}  // namespace game::crosspromo
