#pragma once
// The cross-promotion descriptor: the maker's other apps, in display order, with a revision
// number. Every promo handler reads the same format; each keeps its own cache of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::crosspromo {

inline constexpr std::string_view KEY_VERSION = "Version";
inline constexpr std::string_view KEY_APPLIST = "AppsList";
inline constexpr std::string_view KEY_ANDROID = "-Android";
inline constexpr std::string_view KEY_IOS = "-iOS";

struct AppItem {
  std::string AppTitle;
  std::string IconUrl;
  std::string Id;
};

struct CrossPromoDescriptor {
  int AppsCount = 0;  // every listed app, the running one included
  int Version = 0;
  std::vector<AppItem> Items;  // the listed apps without the running one
};

// What a descriptor may hold; a larger one is refused whole.
inline constexpr std::size_t max_descriptor_bytes = 256 * 1024;
inline constexpr int max_descriptor_apps = 64;
inline constexpr int max_descriptor_depth = 16;
inline constexpr std::size_t max_item_text = 2048;  // "AppTitle", "IconUrl", "Id"

// Parses a descriptor, logging its stages ("result.version ...", "result.Array ..."). On any
// fault logs `parse_error` as an error (followed by the reason when `with_reason`) and gives
// nullopt. A missing or non-numeric "Version" reads as 0, a missing list as empty; a list that is
// not an array, an item that is not an object or lacks a text "Id", or limits passed are faults.
std::optional<CrossPromoDescriptor> parse_descriptor(std::string_view json, std::string_view own_id,
                                                     std::string_view parse_error, bool with_reason);

// Text of outside origin made safe for one log line: control characters escaped, long text cut.
std::string log_safe(std::string_view text, std::size_t max = 4096);

}  // namespace game::crosspromo
