// PreviewImage: the render texture handed over at creation.
// Relies on GameManager (preview), Camera and RawImage.
#include "customization/PreviewImage.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/GameManager.h"

namespace aerolune {

void PreviewImage::Awake() {
  if (!GameManager::instance) return;
  const auto& texture = GameManager::instance->preview;
  if (auto* camera = GetComponent<engine::Camera>()) camera->targetTexture = texture;
  if (auto* image = GetComponent<engine::RawImage>()) image->texture = texture;
}

}  // namespace aerolune
