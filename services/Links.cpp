/*
 * Guards the opening of addresses: open() passes an address to the subclass's launch() only when
 * the link rules give no reason to refuse it. Building a store page opens nothing; the inherited
 * open_store_page() sends the result through open() as well.
 */
#include "services/Links.h"

#include "engine/core/Log.h"
#include "services/LinkCheck.h"

namespace services {

CheckedLinks::CheckedLinks(std::string store_host, std::string package_id)
    : store_host_(std::move(store_host)), package_id_(std::move(package_id)) {}

// This method is final and subclasses supply only launch(), so an override cannot drop the check.
bool CheckedLinks::open(std::string_view address) {
  if (const auto reason = links::refusal_reason(address)) {
    // Only a bounded, printable excerpt goes to the log: the text came from outside.
    std::string shown;
    for (char c : address.substr(0, 200)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    engine::log::errorf("Links: refused to open \"{}\": {}", shown, *reason);
    return false;
  }
  engine::log::infof("Links: opening {}", address);
  return launch(std::string(address));
}

std::optional<std::string> CheckedLinks::store_page(std::string_view package_id) const {
  auto page = links::store_page_address(store_host_, package_id);
  if (!page) engine::log::errorf("Links: \"{}\" is not a valid package id", package_id.substr(0, 200));
  return page;
}

}  // namespace services
