// Skin: a helicopter body in the catalog, a data asset under "Customizations/Skins".
// Relies on the field list for loading and on the body template it names.
#pragma once

#include <memory>
#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/render/Texture.h"
#include "rules/IPurchaseable.h"

namespace aerolune {

class Skin : public IPurchaseable {
 public:
  // Unique, without spaces: the stored unlock list separates ids with single spaces.
  std::string ID;
  int32_t price = 2;
  std::string displayName;
  std::shared_ptr<engine::Texture> icon;
  // The body to instantiate; its root carries a SkinBehaviour.
  std::shared_ptr<engine::Prefab> skin;

  int32_t GetPrice() const override { return price; }
  const std::string& GetName() const override { return displayName; }
  std::shared_ptr<engine::Texture> GetIcon() const override { return icon; }
  CustomizationType GetCType() const override { return type; }

  static void Describe(engine::Fields<Skin>& f);

 private:
  CustomizationType type = CustomizationType::Skin;
};

}  // namespace aerolune
