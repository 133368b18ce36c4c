/*
 * Records a share request as a line appended to a file and then confirms it with a toast. The
 * clock and the toast display are supplied by the owner, and no request is kept in memory between
 * calls.
 */
#include "services/DesktopShareSheet.h"

#include <system_error>

#include "engine/core/Log.h"
#include "services/FileIo.h"

namespace services {

DesktopShareSheet::DesktopShareSheet(std::filesystem::path data_dir, Toasts& toasts, std::function<double()> unix_now)
    : file_(std::move(data_dir) / "shares.jsonl"), toasts_(toasts), unix_now_(std::move(unix_now)) {}

bool DesktopShareSheet::share(const ShareRequest& request) {
  for (const std::string& path : request.files) {
    std::error_code ec;
    // A missing attachment only warns; its path is still recorded. The error_code keeps a failed
    // lookup from throwing, and such a lookup counts as missing.
    if (!std::filesystem::is_regular_file(path, ec)) {
      engine::log::warningf("Share: the attached file {} does not exist", path);
    }
  }
  const nlohmann::json line = {{"time", unix_now_()},
                               {"text", request.text},
                               {"subject", request.subject},
                               {"files", request.files}};
  if (!files::append_json_line(file_, line)) {
    engine::log::error("Share: the share request could not be recorded");
    return false;
  }
  engine::log::infof("Share: {} file(s) shared", request.files.size());
  toasts_.show("Shared", ToastLength::short_toast);
  return true;
}

}  // namespace services
