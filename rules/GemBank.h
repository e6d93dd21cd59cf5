// GemBank: the persistent gem bank, its count and its rules. The game manager
// holds one and shows its count as `gems`; every change goes through here and is
// stored at once under the bank's preference key. Relies on the preference store.
#pragma once

namespace aerolune {

class GemBank {
 public:
  // The count; the game manager's `gems` reads and writes it.
  int gems = 0;

  // The count as stored.
  void Read() { gems = Load(); }
  // Adds `amount`, stored, stopping at the largest int.
  void Credit(int amount) { gems = Credit(gems, amount); }
  bool CanAfford(int price) const { return CanAfford(gems, price); }
  // Takes `price` when the bank holds it, stored; false, and nothing taken, when it does not.
  bool Spend(int price) { return Spend(gems, price); }

  // The same rules on a count of the caller's.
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
