// PlayerState: whether the helicopter flies or has crashed.
// Relies on nothing.
#pragma once

namespace aerolune {

enum class PlayerState { Playing = 0, Dead = 1 };

}  // namespace aerolune
