// Trail: a trail effect in the catalog, a data asset under "Customizations/Trails".
// Relies on the field list for loading and on the trail template it names.
#pragma once

#include <memory>
#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/render/Texture.h"
#include "rules/IPurchaseable.h"

namespace aerolune {

class Trail : public IPurchaseable {
 public:
  // Unique, without spaces, as for bodies.
  std::string ID;
  std::string displayName;
  std::shared_ptr<engine::Texture> icon;
  int32_t price = 2;
  // The trail to instantiate; its root carries a TrailBehaviour.
  std::shared_ptr<engine::Prefab> trail;

  int32_t GetPrice() const override { return price; }
  const std::string& GetName() const override { return displayName; }
  std::shared_ptr<engine::Texture> GetIcon() const override { return icon; }
  CustomizationType GetCType() const override { return type; }

  static void Describe(engine::Fields<Trail>& f);

 private:
  CustomizationType type = CustomizationType::Trail;
};

}  // namespace aerolune
