// Camera matrices, viewports and lookup.
// Relies on glm's left-handed helpers and Scene queries.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Registers the camera's fields by name, derives view and projection matrices from them and the
// transform, and finds cameras through a process-wide list of enabled ones. FieldOfViewAt and
// OrthographicSizeAt enlarge the view on targets narrower than designAspect; projectionMatrix and
// ViewportToWorldPoint both use them, so the picture and the point conversions agree. OnEnable and
// OnDisable maintain the list, which allCameras and main filter by scene.
void Camera::Describe(Fields<Camera>& f) {
  f.value("fieldOfView", &Camera::fieldOfView)
      .value("designAspect", &Camera::designAspect)
      .value("shortSideFit", &Camera::shortSideFit)
      .value("orthographic", &Camera::orthographic)
      .value("orthographicSize", &Camera::orthographicSize)
      .value("nearClipPlane", &Camera::nearClipPlane)
      .value("farClipPlane", &Camera::farClipPlane)
      .value("backgroundColor", &Camera::backgroundColor)
      .value("clearFlags", &Camera::clearFlags)
      .value("depth", &Camera::depth)
      .value("cullingMask", &Camera::cullingMask)
      .asset("targetTexture", &Camera::targetTexture)
      .value("rect", &Camera::rect);
}

// Uses position and rotation only, so a scaled transform does not stretch the view.
glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

namespace {
// How much taller than designed a view of that aspect must be to keep the designed width.
float NarrowStretch(float designAspect, float aspect, bool shortSideFit) {
  if (designAspect <= 0.0f || aspect <= 0.0f || aspect >= designAspect) return 1.0f;
  // With designAspect 1.6 and aspect 0.5, keepWidth is 3.2; shortSideFit limits that to 1 / 0.5 =
  // 2.
  const float keepWidth = designAspect / aspect;
  // Held upright, the designed field goes on the screen's short side (its width) and the
  // height shows more, up to the designed width's stretch, so the view is not all walls.
  return shortSideFit && aspect < 1.0f ? std::min(keepWidth, 1.0f / aspect) : keepWidth;
}
}  // namespace

float Camera::FieldOfViewAt(float aspect) const {
  const float designed = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float stretch = NarrowStretch(designAspect, aspect, shortSideFit);
  if (stretch == 1.0f) return designed;
  // Visible height grows with the tangent of the half angle, not with the angle, so the stretch
  // goes there: 90 degrees stretched by 2 becomes about 127, not 180.
  const float halfTan = std::tan(glm::radians(designed) * 0.5f) * stretch;
  return std::min(glm::degrees(2.0f * std::atan(halfTan)), 179.0f);
}

float Camera::OrthographicSizeAt(float aspect) const {
  return orthographicSize * NarrowStretch(designAspect, aspect, shortSideFit);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // Perspective needs a near plane above zero, and equal planes would divide by zero; near 1 with
  // far 0 becomes 1 and 1.001.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = OrthographicSizeAt(aspect), w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(FieldOfViewAt(aspect)), aspect, n, f);
}

glm::ivec4 Camera::PixelRect(int targetWidth, int targetHeight) const {
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x = static_cast<int>(r.x * targetWidth + 0.5f);
  const int y = static_cast<int>(r.y * targetHeight + 0.5f);
  // Start and size are rounded separately, so their sum can overshoot: on a 101-pixel target, x
  // 0.5 and width 0.5 both round to 51, and the width is cut to 50.
  const int w = std::min(static_cast<int>(r.z * targetWidth + 0.5f), targetWidth - x);
  const int h = std::min(static_cast<int>(r.w * targetHeight + 0.5f), targetHeight - y);
  return {x, y, std::max(w, 1), std::max(h, 1)};
}

// The returned z is the distance along the camera's forward axis, not a depth-buffer value, which
// is what ViewportToWorldPoint expects back. It is negative behind the camera.
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world, float aspect) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(aspect) * view;
  const glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport, float aspect) const {
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
  glm::vec3 view;
  if (orthographic) {
    const float h = OrthographicSizeAt(aspect);
    view = {ndc.x * h * aspect, ndc.y * h, viewport.z};
  } else {
    // Half the visible height at that distance. With a 90 degree field, aspect 2 and viewport (1,
    // 0.5, 10), h is 10 and the view-space point is (20, 0, 10).
    const float h = std::tan(glm::radians(FieldOfViewAt(aspect)) * 0.5f) * viewport.z;
    view = {ndc.x * h * aspect, ndc.y * h, viewport.z};
  }
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

namespace {
// Enabled cameras in the order they were enabled; the game asks for the main
// camera every colour step, and a scene-wide search per question adds up.
std::vector<Ref<Camera>>& Enabled() {
  // Never deleted, so a camera disabled during static destruction still finds the list alive.
  static auto* list = new std::vector<Ref<Camera>>();
  return *list;
}
}  // namespace

void Camera::OnEnable() {
  Enabled().emplace_back(this);
}

void Camera::OnDisable() {
  auto& list = Enabled();
  // Also drops references whose camera is gone. remove_if keeps the rest in order, which main
  // relies on.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Ref<Camera>& r) { return !r || r.Get() == this; }),
             list.end());
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : Enabled())
    if (Camera* c = ref.Get(); c && &c->scene() == &scene && c->isActiveAndEnabled())
      out.push_back(c);
  // Lowest depth first; the stable sort leaves cameras of equal depth in the order they were
  // enabled.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// The earliest enabled camera tagged "MainCamera" wins, otherwise the earliest enabled one in the
// scene; depth plays no part. Null when the scene has no active camera.
Camera* Camera::main(const Scene& scene) {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : Enabled()) {
    Camera* c = ref.Get();
    if (!c || &c->scene() != &scene || !c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
