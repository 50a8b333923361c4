// House adverts the player sees: interface objects the engine draws over the game, on one kept
// canvas above every canvas of the game (its pop-ups included).
//
//   HouseAds                 the canvas, sortingOrder kSortingOrder, made at the first advert
//     Banner                 "ad_banner", at the bottom (or top) centre, BannerSize dp: Button
//                            bound to AdBannerButton.Open
//     FullScreen             a backdrop over the whole screen, taking every touch
//       Picture              "ad_interstitial" or "ad_rewarded", whole, centred
//       Progress             a thin bar along the bottom filling up as the time runs
//       Countdown/Label      "You can close in 3", "Reward in 5"
//       CloseShadow          under the close control
//       Close                "btn_close": Button bound to AdCloseButton.Close
//
// An interstitial's close control is dimmed and not interactable until its time has run; a
// rewarded advert's works at once (closing early forfeits the reward). The objects are found
// again through Refs every call, so the presenter may outlive them (the world is torn down
// before the platform services) and makes them afresh if something destroyed them.
#pragma once

#include <functional>
#include <optional>

#include "app/desktop/DesktopAdSdk.h"
#include "platform/object/GameObject.h"

namespace lf {

class AdBannerButton;
class AdCloseButton;
class Button;
class Image;
class Sprite;
class Text;

class DrawnAdPresenter final : public AdPresenter {
 public:
  static constexpr int kSortingOrder = 1000;

  // `closesByItself`: a headless run, where nobody presses close, so an interstitial closes
  // itself once its time has run (a rewarded advert always does, with its reward).
  explicit DrawnAdPresenter(bool closesByItself);
  ~DrawnAdPresenter() override;

  void ShowBanner(BannerSize size, BannerPosition position, std::function<void()> open) override;
  void HideBanner() override;
  void ShowFullScreen(AdKind kind, double seconds, std::function<bool()> close) override;
  void Countdown(double secondsLeft) override;
  void HideFullScreen() override;

 private:
  struct Banner {
    BannerSize size;
    BannerPosition position;
    std::function<void()> open;
  };
  struct FullScreen {
    AdKind kind;
    double seconds, left;
    std::function<bool()> close;
  };
  struct Parts {
    Ref<GameObject> root, banner, fullScreen, countdown, progressBar, shadow;
    Ref<Image> picture, progress;
    Ref<Text> label;
    Ref<Button> close;
    Ref<AdCloseButton> closer;
    Ref<AdBannerButton> opener;
    const Sprite* interstitialArt = nullptr;
    const Sprite* rewardedArt = nullptr;
  };

  // Brings the objects in line with what is up, making them first if need be.
  void Apply();
  bool Build();
  void ApplyBanner();
  void ApplyFullScreen();

  bool closesByItself_;
  std::optional<Banner> banner_;
  std::optional<FullScreen> fullScreen_;
  Parts parts_;
};

// The component types the drawn adverts are made of (the close control).
void RegisterDesktopTypes();

}  // namespace lf
