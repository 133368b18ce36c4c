#pragma once
// Desktop share sheet: each request is one JSON line in <data>/shares.jsonl
//   {"time": <unix seconds>, "text": "...", "subject": "...", "files": ["...", ...]}
// followed by the short toast "Shared".

#include <filesystem>
#include <functional>

#include "services/ShareSheet.h"
#include "services/Toasts.h"

namespace services {

class DesktopShareSheet final : public ShareSheet {
 public:
  // `toasts` must outlive this object; `unix_now` stamps each line.
  DesktopShareSheet(std::filesystem::path data_dir, Toasts& toasts, std::function<double()> unix_now);
  bool share(const ShareRequest& request) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  Toasts& toasts_;
  std::function<double()> unix_now_;
};

}  // namespace services
