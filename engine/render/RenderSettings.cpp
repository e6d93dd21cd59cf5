// Render settings from scene files.
// Relies on MathJson for colours.
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/math/MathJson.h"

namespace engine {

// Keeps one process-wide set of fog and ambient values and fills a settings object from a scene's
// JSON. Load builds a fresh object and assigns it over the current one as its last step, so a
// throw from a bad field leaves the old values in force.
RenderSettings& RenderSettings::Instance() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Load(const nlohmann::json& j, const std::string& fileName) {
  RenderSettings next;
  if (j.is_null()) {
    *this = next;
    return;
  }
  const std::string base = "renderSettings";
  if (!j.is_object()) throw ContentError(fileName, base, "expected object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const std::string path = base + "." + k;
    // Conversion errors are rethrown with the file name and the field's path, such as
    // renderSettings.fogEnd.
    auto number = [&]() {
      try {
        return FloatFromJson(*it);
      } catch (const MathJsonError& e) {
        throw ContentError(fileName, path, e.what());
      }
    };
    auto color = [&]() {
      try {
        return ColorFromJson(*it);
      } catch (const MathJsonError& e) {
        throw ContentError(fileName, path, e.what());
      }
    };
    if (k == "fog") {
      if (!it->is_boolean()) throw ContentError(fileName, path, "expected boolean");
      next.fog = it->get<bool>();
    } else if (k == "fogColor") {
      next.fogColor = color();
    } else if (k == "fogStart") {
      next.fogStart = number();
    } else if (k == "fogEnd") {
      next.fogEnd = number();
    } else if (k == "ambient") {
      next.ambientLight = color();
    } else {
      throw ContentError(fileName, path, "unknown field");
    }
  }
  // Checked after the loop because the two keys come in no fixed order and either may be absent:
  // fogStart 300 alone fails against the default fogEnd of 300.
  if (next.fogEnd <= next.fogStart)
    throw ContentError(fileName, base + ".fogEnd", "must be greater than fogStart");
  *this = next;
}

}  // namespace engine
