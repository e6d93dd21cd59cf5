// Enums that content names by word ("additive", "cone") instead of number:
// a type opts in by specialising EnumNames, and ValueIO then reads and writes the words.
// Relies on ValueIO's ReadValue/WriteValue, found for these types by argument lookup.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"

namespace engine {

// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> names`.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = requires {
  EnumNames<E>::names;
};

template <NamedEnum E>
bool ParseEnum(std::string_view word, E& out) {
  for (const auto& [value, name] : EnumNames<E>::names)
    if (name == word) {
      out = value;
      return true;
    }
  return false;
}

template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::names)
    if (v == value) return std::string(name);
  return {};
}

template <NamedEnum E>
std::string EnumChoices() {
  std::string out;
  for (const auto& entry : EnumNames<E>::names) {
    if (!out.empty()) out += ", ";
    out += entry.second;
  }
  return out;
}

template <NamedEnum E>
void ReadValue(const nlohmann::json& j, E& out, LoadContext&) {
  if (!j.is_string() || !ParseEnum(j.get<std::string>(), out))
    throw FieldError("", "expected one of " + EnumChoices<E>());
}

template <NamedEnum E>
nlohmann::json WriteValue(const E& value) {
  return EnumName(value);
}

}  // namespace engine
