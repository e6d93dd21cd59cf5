// GemBank: the rules of the persistent gem bank. Relies on the preference store and the saved keys.
#include "rules/GemBank.h"

#include "engine/platform/Preferences.h"
#include "rules/Saturating.h"
#include "rules/SavedKeys.h"

namespace aerolune {

namespace {
void Store(int gems) {
  engine::Preferences::Instance().SetInt(saved::kGems.name, gems);
}
}  // namespace

int GemBank::Load() {
  return engine::Preferences::Instance().GetInt(saved::kGems.name, saved::kGems.fallback);
}

int GemBank::Credit(int gems, int amount) {
  gems = SaturatingAdd(gems, amount);
  Store(gems);
  return gems;
}

bool GemBank::Spend(int& gems, int price) {
  if (!CanAfford(gems, price)) return false;
  gems -= price;
  Store(gems);
  return true;
}

}  // namespace aerolune
