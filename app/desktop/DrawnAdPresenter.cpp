#include "app/desktop/DrawnAdPresenter.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/desktop/AdBannerButton.h"
#include "app/desktop/AdCloseButton.h"
#include "platform/content/Registry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf {
namespace {

// The SDK sizes banners in density-independent units (dp), which a phone turns into pixels as
// px = dp x density. The game's interface is laid out on the 1080x1920 reference, a phone 360 dp
// wide at density 3, and each of its canvases scales that reference to fit the screen whole. The
// advert canvas scales alike, so one dp is 3 of its units on every screen and the density is the
// game's: a 320x50 banner is 960x150 px at 1080x1920 and 1080x2400, 480x75 at 540x960, 1024x160
// at 1536x2048 and 540x84 at 1920x1080, where it stays under the board centred in the window.
// Since the canvas is never narrower than 1080 units nor lower than 1920, everything below fits
// on any screen, and the layout follows a window that is resized.
constexpr float kUnitsPerDp = 1080.0f / 360.0f;

// Canvas units. The close control is 50 dp, a comfortable touch target, in the corner the advert
// pictures leave clear.
constexpr float kMargin = 36;
constexpr float kCloseSize = 150;
constexpr float kShadowDrop = 10;
constexpr float kPillHeight = 96;
constexpr float kInterstitialPillWidth = 470;  // "You can close in 3"
constexpr float kRewardedPillWidth = 340;      // "Reward in 5"
constexpr float kPillGap = 24;
constexpr float kLabelSize = 40;
constexpr float kProgressHeight = 12;

constexpr Color kBackdrop{0.106f, 0.110f, 0.161f, 1};   // behind a picture that does not fill
constexpr Color kPillTint{0.22f, 0.22f, 0.26f, 0.85f};  // the teal pill darkened, see-through
constexpr Color kPaper{0.973f, 0.957f, 0.890f, 1};
constexpr Color kSunflower{1, 0.769f, 0.239f, 1};
// The soft shadow: dark copies of the control, each a little larger and fainter at its edge.
constexpr float kShadowSpread[] = {24, 12, 0};
constexpr float kShadowAlpha = 0.09f;

struct Place {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{};
};
constexpr Place kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};

GameObject& MakeRect(World& world, const char* name, GameObject& parent, const Place& p) {
  GameObject& o = world.CreateObject(name, &parent.transform(), std::make_unique<RectTransform>());
  auto& rt = static_cast<RectTransform&>(o.transform());
  rt.AnchorMin(p.anchorMin);
  rt.AnchorMax(p.anchorMax);
  rt.Pivot(p.pivot);
  rt.AnchoredPosition(p.position);
  rt.SizeDelta(p.size);
  return o;
}

Image& AddImage(GameObject& o, const Sprite* sprite, Color color, bool raycastTarget) {
  Image& image = o.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = raycastTarget;
  return image;
}

const Sprite* SpriteNamed(AssetDatabase& assets, const char* name) {
  std::string error;
  const Sprite* sprite = assets.Get<Sprite>(name, &error);
  if (!sprite) Log::Error("House adverts: " + error);
  return sprite;
}

std::string CountdownText(AdKind kind, double left) {
  const int seconds = static_cast<int>(std::ceil(left));
  return kind == AdKind::RewardedVideo ? "Reward in " + std::to_string(seconds)
                                       : "You can close in " + std::to_string(seconds);
}

}  // namespace

DrawnAdPresenter::DrawnAdPresenter(bool closesByItself) : closesByItself_(closesByItself) {}

DrawnAdPresenter::~DrawnAdPresenter() {
  // The close function reaches into the provider, which may be going away with this presenter.
  if (AdCloseButton* closer = parts_.closer.get()) closer->Bind(nullptr);
  if (AdBannerButton* opener = parts_.opener.get()) opener->Bind(nullptr);
  if (GameObject* root = parts_.root.get()) root->world()->Destroy(*root);
}

void DrawnAdPresenter::ShowBanner(BannerSize size, BannerPosition position,
                                  std::function<void()> open) {
  banner_ = Banner{size, position, std::move(open)};
  Apply();
}

void DrawnAdPresenter::HideBanner() {
  banner_.reset();
  Apply();
}

void DrawnAdPresenter::ShowFullScreen(AdKind kind, double seconds, std::function<bool()> close) {
  fullScreen_ = FullScreen{kind, seconds, seconds, std::move(close)};
  Apply();
}

void DrawnAdPresenter::Countdown(double secondsLeft) {
  if (!fullScreen_) return;
  fullScreen_->left = secondsLeft;
  if (closesByItself_ && secondsLeft <= 0) {
    // A copy is called: a successful close runs HideFullScreen, which drops the original.
    auto close = fullScreen_->close;
    if (close()) return;
  }
  Apply();
}

void DrawnAdPresenter::HideFullScreen() {
  fullScreen_.reset();
  Apply();
}

void DrawnAdPresenter::Apply() {
  const bool built = parts_.root && !parts_.root->Destroying();
  if (!built && !banner_ && !fullScreen_) return;
  if (!Build()) return;
  ApplyBanner();
  ApplyFullScreen();
}

bool DrawnAdPresenter::Build() {
  if (parts_.root && !parts_.root->Destroying()) return true;
  if (!Engine::Running()) return false;
  Engine& engine = Engine::Current();
  World& world = engine.world();
  AssetDatabase& assets = engine.assets();
  parts_ = {};

  GameObject& root = world.CreateObject("HouseAds", nullptr, std::make_unique<RectTransform>());
  world.Keep(root);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;
  parts_.root = root;

  GameObject& banner = MakeRect(world, "Banner", root, {});
  AddImage(banner, SpriteNamed(assets, "ad_banner"), Color::White(), true);
  banner.AddComponent<Button>().onClick.handler = "AdBannerButton.Open";
  parts_.banner = banner;
  parts_.opener = banner.AddComponent<AdBannerButton>();

  const Sprite* white = SpriteNamed(assets, "ui_white");
  GameObject& full = MakeRect(world, "FullScreen", root, kStretch);
  AddImage(full, white, kBackdrop, true);
  parts_.fullScreen = full;
  parts_.interstitialArt = SpriteNamed(assets, "ad_interstitial");
  parts_.rewardedArt = SpriteNamed(assets, "ad_rewarded");
  Image& picture =
      AddImage(MakeRect(world, "Picture", full, kStretch), nullptr, Color::White(), false);
  picture.preserveAspect = true;
  parts_.picture = picture;

  GameObject& bar =
      MakeRect(world, "Progress", full, {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, kProgressHeight}});
  Image& progress = AddImage(bar, white, kSunflower, false);
  progress.imageType = ImageType::Filled;
  parts_.progressBar = bar;
  parts_.progress = progress;

  const Vector2 corner{1, 1};
  GameObject& pill = MakeRect(world, "Countdown", full,
                              {corner,
                               corner,
                               {1, 0.5f},
                               {-(kMargin + kCloseSize + kPillGap), -(kMargin + kCloseSize / 2)},
                               {kInterstitialPillWidth, kPillHeight}});
  AddImage(pill, SpriteNamed(assets, "ui_pill_teal"), kPillTint, false);
  parts_.countdown = pill;
  // The pill's face sits above its lip, a sixteenth of its height.
  GameObject& label =
      MakeRect(world, "Label", pill, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kPillHeight / 16}, {}});
  Text& text = label.AddComponent<Text>();
  text.fontSize = kLabelSize;
  text.color = kPaper;
  text.raycastTarget = false;
  parts_.label = text;

  const Sprite* cross = SpriteNamed(assets, "btn_close");
  GameObject& shadow = MakeRect(
      world, "CloseShadow", full,
      {corner, corner, corner, {-kMargin, -kMargin - kShadowDrop}, {kCloseSize, kCloseSize}});
  for (float spread : kShadowSpread) {
    AddImage(MakeRect(world, "Blur", shadow, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {spread, spread}}),
             cross, Color::Black().WithAlpha(kShadowAlpha), false);
  }
  parts_.shadow = shadow;

  GameObject& close =
      MakeRect(world, "Close", full,
               {corner, corner, corner, {-kMargin, -kMargin}, {kCloseSize, kCloseSize}});
  AddImage(close, cross, Color::White(), true);
  Button& button = close.AddComponent<Button>();
  button.onClick.handler = "AdCloseButton.Close";
  parts_.close = button;
  parts_.closer = close.AddComponent<AdCloseButton>();
  return true;
}

void DrawnAdPresenter::ApplyBanner() {
  if (AdBannerButton* opener = parts_.opener.get()) {
    opener->Bind(banner_ ? banner_->open : nullptr);
  }
  GameObject* banner = parts_.banner.get();
  if (!banner) return;
  banner->SetActive(banner_.has_value());
  if (!banner_) return;
  auto& rt = static_cast<RectTransform&>(banner->transform());
  const float edge = banner_->position == BannerPosition::Top ? 1.0f : 0.0f;
  rt.AnchorMin({0.5f, edge});
  rt.AnchorMax({0.5f, edge});
  rt.Pivot({0.5f, edge});
  rt.AnchoredPosition({});
  rt.SizeDelta({static_cast<float>(banner_->size.width) * kUnitsPerDp,
                static_cast<float>(banner_->size.height) * kUnitsPerDp});
}

void DrawnAdPresenter::ApplyFullScreen() {
  if (AdCloseButton* closer = parts_.closer.get()) {
    closer->Bind(fullScreen_ ? fullScreen_->close : nullptr);
  }
  GameObject* full = parts_.fullScreen.get();
  if (!full) return;
  full->SetActive(fullScreen_.has_value());
  if (!fullScreen_) return;

  const bool rewarded = fullScreen_->kind == AdKind::RewardedVideo;
  const double left = fullScreen_->left;
  const bool closable = rewarded || left <= 0;
  const bool counting = left > 0;
  if (Image* picture = parts_.picture.get()) {
    picture->sprite = rewarded ? parts_.rewardedArt : parts_.interstitialArt;
  }
  if (GameObject* pill = parts_.countdown.get()) {
    pill->SetActive(counting);
    auto& rt = static_cast<RectTransform&>(pill->transform());
    rt.SizeDelta({rewarded ? kRewardedPillWidth : kInterstitialPillWidth, kPillHeight});
  }
  if (Text* label = parts_.label.get()) label->text = CountdownText(fullScreen_->kind, left);
  if (GameObject* bar = parts_.progressBar.get()) bar->SetActive(counting);
  if (Image* progress = parts_.progress.get()) {
    const double total = fullScreen_->seconds;
    progress->fillAmount = total > 0 ? static_cast<float>(1 - left / total) : 1.0f;
  }
  if (Button* close = parts_.close.get()) close->interactable = closable;
  // The shadow fades with the dimmed control, or it would show through it.
  if (GameObject* shadow = parts_.shadow.get()) {
    for (Image* blur : shadow->GetComponentsInChildren<Image>()) {
      blur->color.a = closable ? kShadowAlpha : kShadowAlpha / 2;
    }
  }
}

void RegisterDesktopTypes() {
  Registry& r = Registry::Instance();
  r.Component<AdCloseButton>();
  r.Method<AdCloseButton>("Close", &AdCloseButton::Close);
  r.Component<AdBannerButton>();
  r.Method<AdBannerButton>("Open", &AdBannerButton::Open);
}

}  // namespace lf
