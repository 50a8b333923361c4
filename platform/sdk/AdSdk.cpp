/*
 * Turns ad kinds and ad events into text spelled like their enumerators, through one switch for
 * each enum.
 */
#include "platform/sdk/AdSdk.h"

namespace lf {

// The rewarded kind reads "RewardedVideo" while its events start with just "Rewarded", as in
// "RewardedOpened", so a kind's text is not always a prefix of its events' texts.
std::string ToString(AdKind kind) {
  switch (kind) {
    case AdKind::RewardedVideo:
      return "RewardedVideo";
    case AdKind::Interstitial:
      return "Interstitial";
    case AdKind::Banner:
      return "Banner";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum. With no
  // default label, a compiler that checks enum switches can warn when a new enumerator lacks its
  // case.
  return "?";
}

std::string ToString(AdEvent event) {
  switch (event) {
    case AdEvent::SdkInitializationCompleted:
      return "SdkInitializationCompleted";
    case AdEvent::BannerLoaded:
      return "BannerLoaded";
    case AdEvent::BannerLoadFailed:
      return "BannerLoadFailed";
    case AdEvent::BannerClicked:
      return "BannerClicked";
    case AdEvent::BannerScreenPresented:
      return "BannerScreenPresented";
    case AdEvent::BannerScreenDismissed:
      return "BannerScreenDismissed";
    case AdEvent::BannerLeftApplication:
      return "BannerLeftApplication";
    case AdEvent::InterstitialReady:
      return "InterstitialReady";
    case AdEvent::InterstitialLoadFailed:
      return "InterstitialLoadFailed";
    case AdEvent::InterstitialOpened:
      return "InterstitialOpened";
    case AdEvent::InterstitialClicked:
      return "InterstitialClicked";
    case AdEvent::InterstitialShowSucceeded:
      return "InterstitialShowSucceeded";
    case AdEvent::InterstitialShowFailed:
      return "InterstitialShowFailed";
    case AdEvent::InterstitialClosed:
      return "InterstitialClosed";
    case AdEvent::RewardedOpened:
      return "RewardedOpened";
    case AdEvent::RewardedClosed:
      return "RewardedClosed";
    case AdEvent::RewardedAvailable:
      return "RewardedAvailable";
    case AdEvent::RewardedUnavailable:
      return "RewardedUnavailable";
    case AdEvent::RewardedShowFailed:
      return "RewardedShowFailed";
    case AdEvent::RewardedRewarded:
      return "RewardedRewarded";
    case AdEvent::RewardedClicked:
      return "RewardedClicked";
  }
  // As for kinds, an unmatched value gives "?" rather than running off the end of the function,
  // which would be undefined behaviour.
  return "?";
}

}  // namespace lf
