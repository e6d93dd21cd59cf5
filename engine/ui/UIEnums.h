// The UI's enumerations and their JSON forms: content may name a value by word
// ("MiddleCenter", "Radial360") or give its number. Relies on ValueIO, whose
// field readers find these overloads by argument lookup.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/content/LoadContext.h"

namespace engine {

// Where text sits in its rectangle; rows top to bottom, columns left to right.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: a radial fill's starting direction from the centre, or
// the edge a horizontal (Left/Right) or vertical (Bottom/Top) fill grows from.
enum class FillOrigin { Bottom, Right, Top, Left };
enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

void ReadValue(const nlohmann::json& j, TextAnchor& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, ImageType& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, FillMethod& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, FillOrigin& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, InputContentType& out, LoadContext& ctx);
nlohmann::json WriteValue(const TextAnchor& v);
nlohmann::json WriteValue(const ImageType& v);
nlohmann::json WriteValue(const FillMethod& v);
nlohmann::json WriteValue(const FillOrigin& v);
nlohmann::json WriteValue(const InputContentType& v);

// 0, 0.5 or 1 across and down for an anchor.
float HorizontalFraction(TextAnchor a);
float VerticalFraction(TextAnchor a);

}  // namespace engine
