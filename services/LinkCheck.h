#pragma once
// The rules for addresses the game may open, and the app-store addresses built from a package id.
//
// Accepted: "http://host..." and "https://host..." (a non-empty host), and the store's own scheme
// exactly as "market://details?id=<package>". Every address must be printable ASCII without spaces
// (non-ASCII text must be percent-encoded). Everything else (javascript:, file:, data:, intent:,
// empty text, ...) is refused.

#include <optional>
#include <string>
#include <string_view>

namespace services::links {

inline constexpr std::string_view store_scheme_prefix = "market://details?id=";
inline constexpr std::string_view store_details_path = "/store/apps/details";

// Why `address` may not be opened, or nullopt when it may.
std::optional<std::string> refusal_reason(std::string_view address);
inline bool is_openable(std::string_view address) { return !refusal_reason(address); }

// A package id: 1 to 255 letters, digits, '.' and '_'.
bool is_valid_package_id(std::string_view id);
// A host name (letters, digits, '-', '.') with an optional ":port".
bool is_valid_host(std::string_view host);

// "https://<host>/store/apps/details?id=<package>", or nullopt when host or package is invalid.
std::optional<std::string> store_page_address(std::string_view host, std::string_view package_id);
// "market://details?id=<package>", or nullopt when the package is invalid.
std::optional<std::string> store_app_address(std::string_view package_id);

}  // namespace services::links
