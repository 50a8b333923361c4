// An advert SDK for tests of the game's advert code: records every call, answers readiness as
// the test sets it, and raises the events the test asks for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/AdSdk.h"

namespace lf::test {

class FakeAdSdk final : public AdSdk {
 public:
  // Operations in call order, e.g. "ValidateIntegration", "Init key RewardedVideo,Interstitial,
  // Banner", "LoadBanner 320x50 Bottom", "IsInterstitialReady", "OnApplicationPause true".
  std::vector<std::string> calls;
  // Events handlers were registered for, in registration order.
  std::vector<AdEvent> registered;
  bool interstitialReady = false;
  bool rewardedAvailable = false;
  std::string keySetting = "androidApiKey";  // as the phone's SDK names it

  // Calls the event's handlers now, in the order they were added (tests call it on the main
  // thread, as the SDK's delivery would).
  void Raise(AdEvent event, const AdEventArgs& args = {}) {
    auto found = handlers_.find(event);
    if (found == handlers_.end()) return;
    const std::vector<Handler> handlers = found->second;
    for (const auto& handler : handlers) handler(args);
  }

  std::string KeySetting() const override { return keySetting; }
  void On(AdEvent event, Handler handler) override {
    registered.push_back(event);
    handlers_[event].push_back(std::move(handler));
  }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void Init(const std::string& appKey, const std::vector<AdKind>& kinds) override {
    std::string line = "Init " + appKey + " ";
    for (std::size_t i = 0; i < kinds.size(); ++i) line += (i ? "," : "") + ToString(kinds[i]);
    calls.push_back(line);
  }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override {
    calls.push_back("IsInterstitialReady");
    return interstitialReady;
  }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void LoadRewarded() override { calls.push_back("LoadRewarded"); }
  bool IsRewardedAvailable() override {
    calls.push_back("IsRewardedAvailable");
    return rewardedAvailable;
  }
  void ShowRewarded() override { calls.push_back("ShowRewarded"); }
  void LoadBanner(BannerSize size, BannerPosition position) override {
    calls.push_back("LoadBanner " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                    (position == BannerPosition::Bottom ? " Bottom" : " Top"));
  }
  void DestroyBanner() override { calls.push_back("DestroyBanner"); }
  void OnApplicationPause(bool paused) override {
    calls.push_back(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
  }

 private:
  std::map<AdEvent, std::vector<Handler>> handlers_;
};

}  // namespace lf::test
