// Links to the desktop's browser through xdg-open.
#pragma once

#include <vector>

#include "platform/app/LinkOpener.h"

namespace linefall {

class SystemLinkOpener final : public lf::LinkOpener {
 public:
  SystemLinkOpener() = default;
  ~SystemLinkOpener() override;
  SystemLinkOpener(const SystemLinkOpener&) = delete;
  SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

  // Straight to the program, never through a shell, so the address is one argument whatever it
  // holds.
  bool Open(const std::string& url) override;

 private:
  void ReapChildren();
  std::vector<int> children_;  // openers not yet reaped
};

}  // namespace linefall
