// The kind of device the game runs on, fixed when the engine is compiled, and its names.
// Relies only on the compiler's target macros.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

enum class Platform { Android, IPhone, DevelopmentHost, Other };

// Desktop builds are the developers' machines: they report DevelopmentHost.
constexpr Platform CompiledPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return Platform::IPhone;
#elif defined(__linux__) || defined(_WIN32) || defined(__APPLE__)
  return Platform::DevelopmentHost;
#else
  return Platform::Other;
#endif
}

// The names a recording and the setting input.platform use; the game reads touches on phones
// and the mouse elsewhere, so a replay must run as the platform the run was played on.
inline constexpr std::array<std::pair<Platform, std::string_view>, 4> kPlatformNames{{
    {Platform::Android, "android"},
    {Platform::IPhone, "iphone"},
    {Platform::DevelopmentHost, "desktop"},
    {Platform::Other, "other"},
}};

constexpr std::string_view PlatformName(Platform platform) {
  for (const auto& [p, name] : kPlatformNames)
    if (p == platform) return name;
  return "other";
}

constexpr std::optional<Platform> ParsePlatform(std::string_view name) {
  for (const auto& [p, n] : kPlatformNames)
    if (n == name) return p;
  return std::nullopt;
}

}  // namespace engine
