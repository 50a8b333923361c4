// Sharing text with other programs: the desktop puts it on the system clipboard.
#pragma once

#include <string>

namespace lf {

class Sharing {
 public:
  virtual ~Sharing() = default;
  // False where the text could not be handed over (no clipboard, or it refused the text).
  virtual bool SetClipboardText(const std::string& text) = 0;
};

}  // namespace lf
