// Opening a system library by its soname and binding its functions, for libraries the game
// loads only when it first needs them. Relies on libdl (glibc); not for the browser build,
// which links everything.
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Loads soname (never unloaded: the libraries bound this way keep global state), or
  // returns null with error saying why.
  static void* Open(const char* soname, std::string& error);

  // Binds out to the function name in handle; false with error naming the function.
  template <typename F>
  static bool Resolve(void* handle, const char* soname, const char* name, F& out,
                      std::string& error) {
    void* p = Symbol(handle, name);
    if (!p) {
      error = std::string(soname) + " has no " + name;
      return false;
    }
    out = reinterpret_cast<F>(p);
    return true;
  }

 private:
  static void* Symbol(void* handle, const char* name);
};

}  // namespace engine
