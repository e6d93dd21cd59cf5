// GemBank: the rules of the persistent gem bank. The count itself is the game
// manager's `gems`; every change goes through here and is stored at once under
// the bank's preference key. Relies on the preference store.
#pragma once

namespace aerolune {

class GemBank {
 public:
  // The stored bank (20 on a fresh install).
  static int Load();
  // The bank after adding `amount`, stored; it stops at the largest int instead of wrapping.
  static int Credit(int gems, int amount);
  static bool CanAfford(int gems, int price) { return gems >= price; }
  // Takes `price` when the bank holds it and stores the result; false, and
  // `gems` unchanged, when it does not.
  static bool Spend(int& gems, int price);
};

}  // namespace aerolune
