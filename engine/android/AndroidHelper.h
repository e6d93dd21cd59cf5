// The outside Android helper, reached through the engine's Java interop on a
// phone and by a desktop stand-in here: one constructible object with a
// one-string "invoke" operation. It answers later by calling a method by name
// on a game object. Relies on nothing but the standard library.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AndroidHelper {
 public:
  virtual ~AndroidHelper() = default;
  // The helper's void method "invoke" with one string argument.
  virtual void invoke(const std::string& message) = 0;
};

// Constructs the helper object of a Java class with no arguments, as the
// interop would; throws std::runtime_error when the class cannot be made.
class AndroidInterop {
 public:
  using Factory = std::function<std::unique_ptr<AndroidHelper>(const std::string& className)>;
  static std::unique_ptr<AndroidHelper> Construct(const std::string& className);
  // Tests and platforms replace how helpers are made; an empty factory restores the default.
  static void SetFactory(Factory factory);
};

}  // namespace engine
