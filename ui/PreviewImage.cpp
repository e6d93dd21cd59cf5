// PreviewImage: the render texture handed over at creation.
// Relies on GameManager (preview), Camera and RawImage.
#include "ui/PreviewImage.h"

#include <algorithm>

#include "engine/content/Fields.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

namespace aerolune {

// Gives the game manager's preview texture to the camera or raw image on the same object, then
// crops the image to its box each frame through FitUv.
void PreviewImage::Awake() {
  if (!GameManager::instance) return;
  const auto& texture = GameManager::instance->preview;
  if (auto* camera = GetComponent<engine::Camera>()) camera->targetTexture = texture;
  if (auto* image = GetComponent<engine::RawImage>()) image->texture = texture;
}

glm::vec4 PreviewImage::FitUv(float boxAspect, float pictureAspect, float zoom) {
  if (boxAspect <= 0.0f || pictureAspect <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  // A zoom below 1 would make the rectangle larger than the picture.
  const float z = std::max(zoom, 1.0f);
  // Assumes the box is at least as wide in shape as the picture: box 2, picture 1, zoom 1 give w 1
  // and h 0.5, hence (0, 0.25, 1, 0.5). The next line handles a narrower box by cutting the sides
  // instead.
  float w = 1.0f / z, h = pictureAspect / boxAspect / z;
  if (boxAspect < pictureAspect) w = boxAspect / pictureAspect / z, h = 1.0f / z;
  return {(1.0f - w) * 0.5f, (1.0f - h) * 0.5f, w, h};
}

// Every frame, since the box changes shape with the screen (and with portrait layouts).
void PreviewImage::LateUpdate() {
  auto* image = GetComponent<engine::RawImage>();
  auto* rect = GetComponent<engine::RectTransform>();
  if (!image || !image->texture || !rect || !rect->laidOut()) return;
  const engine::UIRect box = rect->screenRect();
  // Both heights are divisors below.
  if (box.height <= 0.0f || image->texture->height() <= 0) return;
  image->uvRect = FitUv(
      box.width / box.height,
      static_cast<float>(image->texture->width()) / static_cast<float>(image->texture->height()),
      zoom);
}

void PreviewImage::Describe(engine::Fields<PreviewImage>& f) {
  f.value("zoom", &PreviewImage::zoom);
}

}  // namespace aerolune
