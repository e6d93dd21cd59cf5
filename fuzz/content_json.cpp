// Fuzz target: a template file built into objects with every game component registered.
// Relies on the content loader and the game's registration. Malformed content may only ever
// end in a ContentError naming the file; anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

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
  const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;  // the JSON reader itself is not ours to fuzz
  engine::Scene scene;
  try {
    engine::BuildTemplate(scene, doc, "Prefabs/Fuzz.json");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
