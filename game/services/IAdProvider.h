// The caller of a rewarded advert: told when the advert it asked for has paid out.
#pragma once

namespace linefall {

class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void WatchAd_Success() = 0;
  // The failure counterpart; the advert service never calls it.
  virtual void WatchAd_Failed() = 0;
};

}  // namespace linefall
