#pragma once
// Desktop share sheet: each request is one JSON line in <data>/shares.jsonl
//   {"time": <unix seconds>, "text": "...", "subject": "...", "files": ["...", ...]}
// followed by the short toast "Shared". With a pictures folder, each attached file is also copied
// there (a parent finds it among their pictures); the log names the copy. The files the request
// names are left where they are.

#include <filesystem>
#include <functional>
#include <optional>

#include "services/ShareSheet.h"
#include "services/Toasts.h"

namespace services {

class DesktopShareSheet final : public ShareSheet {
 public:
  // `toasts` must outlive this object; `unix_now` stamps each line. `pictures` empty: no copies.
  DesktopShareSheet(std::filesystem::path data_dir, Toasts& toasts, std::function<double()> unix_now,
                    std::optional<std::filesystem::path> pictures = std::nullopt);
  bool share(const ShareRequest& request) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  // Copies `source` into the pictures folder under its own name, or "name (2).png" and so on when
  // another picture has that name; the path of the copy, or nullopt (logged).
  std::optional<std::filesystem::path> copy_to_pictures(const std::filesystem::path& source) const;

  std::filesystem::path file_;
  Toasts& toasts_;
  std::function<double()> unix_now_;
  std::optional<std::filesystem::path> pictures_;
};

// The user's Pictures folder as the desktop names it: XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else from the environment, else
// ~/Pictures. nullopt when there is no home folder to start from.
std::optional<std::filesystem::path> user_pictures_dir();

}  // namespace services
