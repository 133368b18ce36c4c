#pragma once
// The system share sheet: a text, a subject and files handed to the user's choice of app.

#include <string>
#include <vector>

namespace services {

struct ShareRequest {
  std::string text;
  std::string subject;
  std::vector<std::string> files;  // paths of files to attach
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Opens the share chooser for `request`; returns false (logged) when it could not be opened.
  virtual bool share(const ShareRequest& request) = 0;
};

}  // namespace services
