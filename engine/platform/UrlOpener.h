// The platform's URL opener (a store page, a web page), as an interface with an instance.
// Relies on UrlOpenerSdl for the desktop; tests install a recording fake with SetInstance.
#pragma once

#include <memory>
#include <string>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Hands the address to the system's browser or store; false when it was refused.
  virtual bool Open(const std::string& url) = 0;

  // The game's opener, a documented singleton; the desktop one by default.
  static UrlOpener& Instance();
  // nullptr restores the default.
  static void SetInstance(std::unique_ptr<UrlOpener> opener);
};

}  // namespace engine
