/*
 * Decides whether an address may be opened and builds store addresses from checked parts.
 * refusal_reason() screens the characters first, then picks a rule by scheme; the package id check
 * serves both it and the two builders. Mind the meaning of nullopt: from the refusal checks it
 * means accepted, from the builders it means invalid input.
 */
#include "services/LinkCheck.h"

#include <algorithm>
#include <cctype>

namespace services::links {
namespace {

// The cast is needed because std::isalnum is undefined for negative values, which a plain char can
// hold.
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Cuts the text down to the host: "//user@host:8080/x" gives "user@host:8080", then "host:8080",
// then "host". A bracketed host such as "[::1]:443" keeps its inner colons and becomes "[::1]".
// For "//:80/" nothing is left, so it is refused.
std::optional<std::string> check_web_address(std::string_view rest) {
  if (rest.substr(0, 2) != "//") return "an http address needs \"//\" after the scheme";
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty() || host == "[]") return "the address has no host";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusal_reason(std::string_view address) {
  if (address.empty()) return "the address is empty";
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "the address contains a space or a control character";
    if (byte >= 0x80) return "the address contains characters outside ASCII (they must be percent-encoded)";
  }
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the address has no scheme";
  // Whatever precedes the first colon is taken as the scheme, so "localhost:80" is refused for its
  // scheme "localhost".
  const std::string scheme = lower(address.substr(0, colon));
  const std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return check_web_address(rest);
  if (scheme == "market") {
    // The scheme is "market" here, so colon is 6 and the same offset cuts the prefix to
    // "//details?id=". The prefix is compared first, so substr(prefix.size()) cannot start past
    // the end of rest and throw.
    const std::string_view prefix = store_scheme_prefix.substr(colon + 1);
    if (rest.substr(0, prefix.size()) != prefix || !is_valid_package_id(rest.substr(prefix.size()))) {
      return "a store address must be market://details?id=<package>";
    }
    return std::nullopt;
  }
  return "the scheme \"" + scheme + "\" is not allowed (only http, https and market)";
}

bool is_valid_package_id(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return is_alnum(c) || c == '.' || c == '_'; });
}

bool is_valid_host(std::string_view host) {
  // Splits at the first colon, so a second one lands in the port and fails the digit test. The 253
  // limit below applies to the host without its port.
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      return false;
    }
    host = host.substr(0, colon);
  }
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  return std::all_of(host.begin(), host.end(), [](char c) { return is_alnum(c) || c == '-' || c == '.'; });
}

std::optional<std::string> store_page_address(std::string_view host, std::string_view package_id) {
  if (!is_valid_host(host) || !is_valid_package_id(package_id)) return std::nullopt;
  // Neither checked part can contain '/', '?', '&' or '%', so they are joined without escaping.
  return "https://" + std::string(host) + std::string(store_details_path) + "?id=" + std::string(package_id);
}

std::optional<std::string> store_app_address(std::string_view package_id) {
  if (!is_valid_package_id(package_id)) return std::nullopt;
  return std::string(store_scheme_prefix) + std::string(package_id);
}

}  // namespace services::links
