// The kind of device the game runs on, fixed when the engine is compiled.
// Relies only on the compiler's target macros.
#pragma once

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

}  // namespace engine
