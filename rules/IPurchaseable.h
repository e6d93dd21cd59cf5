// IPurchaseable: how the customize screen sees a body and a trail alike.
// Relies on Texture for the shop icon.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rules/CustomizationType.h"

namespace engine {
class Texture;
}

namespace aerolune {

class IPurchaseable {
 public:
  virtual ~IPurchaseable() = default;
  virtual int32_t GetPrice() const = 0;
  virtual const std::string& GetName() const = 0;
  virtual std::shared_ptr<engine::Texture> GetIcon() const = 0;
  virtual CustomizationType GetCType() const = 0;
};

}  // namespace aerolune
