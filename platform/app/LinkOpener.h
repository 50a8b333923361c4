// Hands a web address to the system (the desktop's browser). Application::OpenURL checks the
// address before it comes here.
#pragma once

#include <string>

namespace lf {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False (with an error line) when the system could not take it.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace lf
