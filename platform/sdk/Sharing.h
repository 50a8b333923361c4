// Sharing with other programs: a picture of the game with a text, through the system's share
// sheet where there is one; the desktop puts the text on the system clipboard instead.
#pragma once

#include <string>

namespace lf {

// How a share went.
enum class ShareOutcome {
  SheetOpened,   // the system's share sheet took the picture and the text
  TextCopied,    // no sheet: the text is on the clipboard, the picture where it was written
  NotHandedOver  // neither: the picture stays where it was written
};

class Sharing {
 public:
  virtual ~Sharing() = default;
  // False where the text could not be handed over (no clipboard, or it refused the text).
  virtual bool SetClipboardText(const std::string& text) = 0;
  // Shares the picture at `imagePath` (a PNG) with `text`; `subject` titles the share sheet.
  // Without a sheet of its own a provider puts the text on the clipboard.
  virtual ShareOutcome Share(const std::string& text, const std::string& /*imagePath*/,
                             const std::string& /*subject*/) {
    return SetClipboardText(text) ? ShareOutcome::TextCopied : ShareOutcome::NotHandedOver;
  }
};

}  // namespace lf
