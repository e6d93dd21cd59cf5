// dlopen and dlsym behind SharedLibrary. Relies on libdl (glibc); the browser build leaves
// this file out.
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

void* SharedLibrary::Open(const char* soname, std::string& error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown reason");
  }
  return handle;
}

void* SharedLibrary::Symbol(void* handle, const char* name) {
  return dlsym(handle, name);
}

}  // namespace engine
