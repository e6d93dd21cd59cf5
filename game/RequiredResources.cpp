// The assets the game cannot run without.
// Relies on Resources and the asset types the game manager loads.
#include "game/RequiredResources.h"

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/GameManager.h"
#include "rules/Skin.h"
#include "rules/Trail.h"

namespace aerolune {

// Goes through the whole list instead of stopping at the first failure, so one call reports each
// missing path, in the order checked. An empty result means that nothing is missing.
std::vector<std::string> MissingRequiredResources() {
  using engine::Resources;
  std::vector<std::string> missing;
  // Captures by reference, so each failed check appends straight to the list returned below.
  auto need = [&](bool present, const std::string& path) {
    if (!present) missing.push_back(path);
  };
  // Each asset is loaded as the type named in the call, so a check covers the type as well as the
  // path.
  need(static_cast<bool>(Resources::TryLoad<engine::Prefab>(GameManager::kPlayerPath)),
       GameManager::kPlayerPath);
  for (const char* path : {"Prefabs/Game/StagePiece", "Prefabs/Game/StagePieceDark",
                           "Prefabs/Game/Ring", "Prefabs/Game/Gem"})
    need(static_cast<bool>(Resources::TryLoad<engine::Prefab>(path)), path);
  for (const char* path : {GameManager::kLightPiecePath, GameManager::kDarkPiecePath})
    need(static_cast<bool>(Resources::TryLoad<engine::Material>(path)), path);
  need(static_cast<bool>(Resources::TryLoad<engine::PhysicMaterial>(GameManager::kBouncePath)),
       GameManager::kBouncePath);
  need(static_cast<bool>(Resources::TryLoad<engine::RenderTexture>(GameManager::kPreviewPath)),
       GameManager::kPreviewPath);
  // One skin is enough to pass. An empty result is reported under the folder's path, as there is
  // no single file to name.
  need(!Resources::LoadAll<Skin>("Customizations/Skins").empty(), "Customizations/Skins");
  need(!Resources::LoadAll<Trail>("Customizations/Trails").empty(), "Customizations/Trails");
  return missing;
}

}  // namespace aerolune
