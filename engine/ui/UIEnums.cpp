// Names of the UI's enumerations for content JSON.
// Relies on FieldError for the message a bad value gets.
#include "engine/ui/UIEnums.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"

namespace engine {

namespace {

// Converts the UI's enumerations to and from JSON through one pair of templates and a table of
// words for each enumeration. A word's position in its table is the enumerator's number, so a
// table must keep the order of the enum in UIEnums.h. The ReadValue and WriteValue overloads only
// choose the table.
template <typename E, size_t N>
void ReadNamed(const nlohmann::json& j, E& out, const std::array<std::string_view, N>& names) {
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    // An index outside the table falls through to the error below: with three names, 2 is accepted
    // and 3 or -1 is refused.
    if (v >= 0 && v < static_cast<long long>(N)) {
      out = static_cast<E>(v);
      return;
    }
  } else if (j.is_string()) {
    const std::string word = j.get<std::string>();
    // The comparison is exact, so "simple" does not match "Simple".
    for (size_t i = 0; i < N; ++i)
      if (names[i] == word) {
        out = static_cast<E>(i);
        return;
      }
  }
  // Reached by an unknown word, a bad index or any other JSON type; out has not been touched by
  // then.
  std::string choices;
  for (std::string_view n : names) {
    if (!choices.empty()) choices += ", ";
    choices += n;
  }
  throw FieldError("", "expected one of " + choices + " (or its index)");
}

template <typename E, size_t N>
nlohmann::json WriteNamed(E v, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<size_t>(v);
  // A value beyond the table is written as its number, which avoids reading past the last name.
  return i < N ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<long long>(i));
}

constexpr std::array<std::string_view, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
constexpr std::array<std::string_view, 3> kImageTypeNames = {"Simple", "Sliced", "Filled"};
constexpr std::array<std::string_view, 3> kFillMethodNames = {"Horizontal", "Vertical",
                                                              "Radial360"};
constexpr std::array<std::string_view, 4> kFillOriginNames = {"Bottom", "Right", "Top", "Left"};
constexpr std::array<std::string_view, 3> kContentTypeNames = {"Standard", "IntegerNumber",
                                                               "DecimalNumber"};

}  // namespace

void ReadValue(const nlohmann::json& j, TextAnchor& out, LoadContext&) {
  ReadNamed(j, out, kAnchorNames);
}
void ReadValue(const nlohmann::json& j, ImageType& out, LoadContext&) {
  ReadNamed(j, out, kImageTypeNames);
}
void ReadValue(const nlohmann::json& j, FillMethod& out, LoadContext&) {
  ReadNamed(j, out, kFillMethodNames);
}
void ReadValue(const nlohmann::json& j, FillOrigin& out, LoadContext&) {
  ReadNamed(j, out, kFillOriginNames);
}
void ReadValue(const nlohmann::json& j, InputContentType& out, LoadContext&) {
  ReadNamed(j, out, kContentTypeNames);
}
nlohmann::json WriteValue(const TextAnchor& v) {
  return WriteNamed(v, kAnchorNames);
}
nlohmann::json WriteValue(const ImageType& v) {
  return WriteNamed(v, kImageTypeNames);
}
nlohmann::json WriteValue(const FillMethod& v) {
  return WriteNamed(v, kFillMethodNames);
}
nlohmann::json WriteValue(const FillOrigin& v) {
  return WriteNamed(v, kFillOriginNames);
}
nlohmann::json WriteValue(const InputContentType& v) {
  return WriteNamed(v, kContentTypeNames);
}

// The column is the remainder by three: MiddleRight is 5, 5 % 3 is 2, and the result is 1.
float HorizontalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// The row is the quotient by three: MiddleRight is 5, 5 / 3 is 1, and the result is 0.5.
float VerticalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
