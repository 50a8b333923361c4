/*
 * Keeps coins, progress, settings and shop state as integers in the main store, under fixed keys
 * or names the caller passes. Getters share one read helper and single-value setters share one
 * write helper that saves at once; a purchase uses the store directly to put two changes under one
 * save. Callers' names live in the same key space as the fixed keys, so they must differ from
 * them.
 */
#include "game/core/Constance.h"

#include <algorithm>
#include <limits>

#include "platform/store/Store.h"

namespace linefall {
namespace {

const std::string kPointsKey = "Points";
const std::string kLevelCompletedKey = "LevelComplete";
const std::string kSoundKey = "Sounds";
const std::string kMusicKey = "Music";
const std::string kAdPrefix = "Ad";

void Write(const std::string& key, int value) {
  lf::Store& store = lf::Store::Main();
  store.SetInt(key, value);
  store.Save();
}

int Read(const std::string& key, int fallback = 0) {
  return lf::Store::Main().GetInt(key, fallback);
}

// Switches and flags count as set only when they hold exactly 1.
bool IsOne(const std::string& key, int fallback) { return Read(key, fallback) == 1; }

}  // namespace

int Constance::Points() { return Read(kPointsKey); }
void Constance::Points(int value) { Write(kPointsKey, value); }

int Constance::PointsWith(int coins) {
  // The sum is taken in 64 bits because an int would overflow before the clamp could act:
  // 2147483600 + 50 gives 2147483650, cut to 2147483647. Nothing is stored here; the caller writes
  // the result.
  const long long sum = static_cast<long long>(Points()) + coins;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Constance::LevelCompleted() { return Read(kLevelCompletedKey); }
void Constance::LevelCompleted(int value) { Write(kLevelCompletedKey, value); }

// The fallback of 1 means sound is on until a choice has been stored; music works the same way.
bool Constance::IsSoundOn() { return IsOne(kSoundKey, 1); }
void Constance::IsSoundOn(bool value) { Write(kSoundKey, value ? 1 : 0); }

bool Constance::IsMusicOn() { return IsOne(kMusicKey, 1); }
void Constance::IsMusicOn(bool value) { Write(kMusicKey, value ? 1 : 0); }

void Constance::SetBuy(const std::string& name) { Write(name, 1); }
bool Constance::IsBuy(const std::string& name) { return IsOne(name, 0); }

void Constance::Buy(const std::string& name, int price) {
  lf::Store& store = lf::Store::Main();
  // The caller must know that the balance covers the price: 80 coins at a price of 50 leave 30.
  store.SetInt(kPointsKey, Points() - price);
  store.SetInt(name, 1);
  store.Save();
}

// The prefix keeps an item's advert count apart from its ownership flag, which is stored under the
// bare name.
void Constance::SetAdValue(const std::string& name, int value) { Write(kAdPrefix + name, value); }
int Constance::GetAdValue(const std::string& name) { return Read(kAdPrefix + name); }

void Constance::SetStarValue(const std::string& name, int value) { Write(name, value); }
int Constance::GetStarValue(const std::string& name) { return Read(name); }

std::string Constance::LevelCompletedKey(int index) {
  // Index 3 gives "LevelComPlete3". The spelling is part of the saved data: changing it would
  // orphan the flags already stored.
  return "LevelComPlete" + std::to_string(index);
}
void Constance::SetLevelCompletedValue(const std::string& name) { Write(name, 1); }
int Constance::GetLevelCompletedValue(const std::string& name) { return Read(name); }

}  // namespace linefall
