// Doubles of the services a phone brings, for tests that play the game as on a phone: a
// connectivity that answers as the test sets it and stops play behind the no-connection pop-up
// while offline, and a share sheet that takes every share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/Connectivity.h"
#include "platform/sdk/Sharing.h"

namespace lf::test {

class PhoneConnectivity final : public Connectivity {
 public:
  bool connected = true;
  std::size_t questions = 0;  // how often the game asked

  bool IsConnected() override {
    ++questions;
    return connected;
  }
  bool BlocksPlayWhileOffline() const override { return true; }
};

class ShareSheet final : public Sharing {
 public:
  struct Shared {
    std::string text, imagePath, subject;
    bool operator==(const Shared&) const = default;
  };
  std::vector<Shared> shares;
  std::vector<std::string> clipboard;  // every text put there, in order

  bool SetClipboardText(const std::string& text) override {
    clipboard.push_back(text);
    return true;
  }
  ShareOutcome Share(const std::string& text, const std::string& imagePath,
                     const std::string& subject) override {
    shares.push_back({text, imagePath, subject});
    return ShareOutcome::SheetOpened;
  }
};

}  // namespace lf::test
