// The game's typed access to its persisted progress and settings, and the coins a star pays. Every
// write saves the store at once, so that progress survives the app being killed right after. Main
// thread only.
#pragma once

#include <string>

namespace linefall {

class Constance {
 public:
  // What a star pays when it is collected, and what a level pays the first time it is won.
  static constexpr int Score = 50;

  // The coin balance.
  static int Points();
  static void Points(int value);
  // The balance with `coins` more: it stops at the largest balance there can be rather than
  // wrapping round to a debt.
  static int PointsWith(int coins);

  // Index of the highest unlocked level; every level below it has been won.
  static int LevelCompleted();
  static void LevelCompleted(int value);

  static bool IsSoundOn();
  static void IsSoundOn(bool value);
  static bool IsMusicOn();
  static void IsMusicOn(bool value);

  // Ownership of the shop item with that name.
  static void SetBuy(const std::string& name);
  static bool IsBuy(const std::string& name);
  // Takes `price` coins and marks the item owned in one save, so that no stop in between can
  // keep the coins gone and the item locked.
  static void Buy(const std::string& name, int price);

  // Rewarded adverts watched towards the shop item with that name.
  static void SetAdValue(const std::string& name, int value);
  static int GetAdValue(const std::string& name);

  // `name` is the full key, built by the caller: level index then the star's object name.
  static void SetStarValue(const std::string& name, int value);
  static int GetStarValue(const std::string& name);

  // The store key of the flag that level `index` (from 0) has been won.
  static std::string LevelCompletedKey(int index);
  // `name` is the full key (LevelCompletedKey).
  static void SetLevelCompletedValue(const std::string& name);
  static int GetLevelCompletedValue(const std::string& name);
};

}  // namespace linefall
