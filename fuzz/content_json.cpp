// Fuzz target: a template file built into objects with every game component registered.
// Relies on the content loader and the game's registration. Malformed content may only ever
// end in a ContentError naming the file; anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/Registration.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    engine::Resources::SetRoot(engine::ContentRoot());
    aerolune::RegisterEverything();
    return true;
  }();
  (void)ready;
  // Parsed as the game parses a content file, exceptions on, so that what the JSON reader
  // throws (a syntax error, a number beyond a double) must come out as a ContentError too.
  engine::Scene scene;
  try {
    const nlohmann::json doc = engine::ParseContentText(
        std::string_view(reinterpret_cast<const char*>(data), size), "Prefabs/Fuzz.json");
    engine::BuildTemplate(scene, doc, "Prefabs/Fuzz.json");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
