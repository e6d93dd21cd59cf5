// CustomizationType: the two kinds of item gems can buy.
// Relies on nothing.
#pragma once

#include <cstdint>

namespace aerolune {

enum class CustomizationType : int32_t { Skin = 0, Trail = 1 };

}  // namespace aerolune
