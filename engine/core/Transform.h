// Transform: position, rotation and scale of a game object relative to its
// parent, and the parent/child hierarchy with explicit sibling order.
// Relies on glm; left-handed axes, Euler degrees applied z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
 public:
  // position (Euler degrees for rotation in content), rotation and scale.
  static void Describe(Fields<Transform>& f);

  // Local pose, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Touch();
  }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Touch();
  }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 p);
  glm::quat rotation() const;
  void SetRotation(glm::quat q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  glm::vec3 TransformDirection(glm::vec3 d) const;
  glm::vec3 InverseTransformDirection(glm::vec3 d) const;
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  void Translate(glm::vec3 delta, Space space = Space::Self);
  // Turns by Euler degrees (z, x, y) about the local axes, or the world's.
  void Rotate(glm::vec3 degrees, Space space = Space::Self);
  void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  // Hierarchy. A null parent makes the object a root of its scene.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children, so that parenting up to that many here takes no memory.
  void ReserveChildren(int count);
  Transform* GetChild(int index) const;
  // A child by name, or a path of names joined by '/', such as "Panel/Confirm".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Walks this subtree depth first, parents before children; the visitor
  // returns false to skip a node's children.
  void Visit(const std::function<bool(Transform&)>& visitor);

  // Grows whenever this transform or one above it changes, so a system that
  // mirrors world poses (physics) can skip the ones that stood still.
  uint64_t hierarchyStamp() const {
    uint64_t s = changeStamp_;
    for (const Transform* p = parent_; p; p = p->parent_)
      s = s > p->changeStamp_ ? s : p->changeStamp_;
    return s;
  }

  static glm::quat EulerToQuat(glm::vec3 degrees);
  // Back to degrees in [0, 360) for each axis.
  static glm::vec3 QuatToEuler(glm::quat q);

 private:
  friend class Scene;
  friend class GameObject;
  std::vector<Transform*>& SiblingList();
  void Touch() { changeStamp_ = ++changeCounter_; }
  static inline uint64_t changeCounter_ = 0;
  uint64_t changeStamp_ = ++changeCounter_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // The hierarchy's links; the scene owns every object and unlinks it before it is freed.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
