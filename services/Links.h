#pragma once
// Links: open an address in the browser or the app store. Only checked addresses are opened
// (see LinkCheck.h); a refused one is logged and nothing opens.

#include <optional>
#include <string>
#include <string_view>

namespace services {

class Links {
 public:
  virtual ~Links() = default;
  // Opens `address`; false when it is refused or nothing could be started (both logged).
  virtual bool open(std::string_view address) = 0;
  // "https://<store host>/store/apps/details?id=<package_id>", or nullopt (logged) for a bad package id.
  virtual std::optional<std::string> store_page(std::string_view package_id) const = 0;
  // The store page of this application's own package.
  virtual std::optional<std::string> own_store_page() const = 0;
  // Housekeeping once a frame (the desktop reaps finished browser launchers).
  virtual void update(double /*dt*/) {}

  // Opens the store page of `package_id`; false when the id is invalid or the page cannot open.
  bool open_store_page(std::string_view package_id) {
    const auto page = store_page(package_id);
    return page && open(*page);
  }
};

// Links that check each address and hand the accepted ones to `launch`.
class CheckedLinks : public Links {
 public:
  CheckedLinks(std::string store_host, std::string package_id);
  bool open(std::string_view address) final;
  std::optional<std::string> store_page(std::string_view package_id) const final;
  std::optional<std::string> own_store_page() const final { return store_page(package_id_); }

 protected:
  // Starts the browser or store for an address that passed the checks; false when it could not.
  virtual bool launch(const std::string& address) = 0;

 private:
  std::string store_host_;
  std::string package_id_;
};

}  // namespace services
