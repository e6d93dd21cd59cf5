// Camera: draws the layers in its culling mask from its object's pose, into
// the screen or a render texture, in order of depth. Looks along its +z with
// left-handed projection. Image effects are the OnRenderImage components on
// the same object. Relies on Transform and RenderTexture.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/EnumNames.h"

namespace engine {

template <typename T>
class Fields;
class RenderTexture;
class Scene;

enum class CameraClear { SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClear> {
  static constexpr std::array<std::pair<CameraClear, std::string_view>, 3> names{
      {{CameraClear::SolidColor, "solidColor"},
       {CameraClear::Depth, "depth"},
       {CameraClear::Nothing, "nothing"}}};
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees (at designAspect, when that is set)
  // The width / height the framing was designed for; 0 keeps fieldOfView (or
  // orthographicSize) vertical at every aspect. When set, a narrower view keeps
  // the designed horizontal field and shows more above and below, a wider one
  // keeps the vertical field and shows more at the sides, so what was framed
  // stays in view on every screen shape.
  float designAspect = 0.0f;
  // With designAspect set: a view taller than wide keeps the designed field across its
  // width (its short side) instead of the designed horizontal field.
  bool shortSideFit = false;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  float depth = 0.0f;
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
  std::shared_ptr<RenderTexture> targetTexture;
  glm::vec4 rect{0.0f, 0.0f, 1.0f,
                 1.0f};  // viewport x, y, width, height in 0..1, from the bottom left

  static void Describe(Fields<Camera>& f);

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // The vertical field of view in degrees, and the orthographic half-height, used at that aspect.
  float FieldOfViewAt(float aspect) const;
  float OrthographicSizeAt(float aspect) const;
  // The viewport in pixels of a target of that size (x, y from the bottom left, w, h).
  glm::ivec4 PixelRect(int targetWidth, int targetHeight) const;
  // Viewport point: x, y in 0..1 from the bottom left of the camera's rect, z the distance.
  glm::vec3 WorldToViewportPoint(glm::vec3 world, float aspect) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport, float aspect) const;
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
  }

  // The enabled camera tagged "MainCamera", else the first enabled camera; null with none.
  static Camera* main(const Scene& scene);
  void OnEnable() override;
  void OnDisable() override;
  // Every enabled camera, by depth (stable for equal depths).
  static std::vector<Camera*> allCameras(const Scene& scene);
};

}  // namespace engine
