// Fuzz target: OBJ text imported into a mesh as the game imports its models. Malformed text
// may only ever end in a ContentError naming the file; a crash or any other exception is a
// fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/platform/Log.h"
#include "engine/render/ObjImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  try {
    engine::ImportObjText(std::string(reinterpret_cast<const char*>(data), size),
                          "Meshes/Fuzz.obj");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
