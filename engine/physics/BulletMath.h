// Conversions between glm and Bullet values, and a transform's world pose in one walk.
// Relies on glm, Bullet's LinearMath and Transform's local pose.
#pragma once

#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine::physics {

inline btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  btTransform ToBt() const { return btTransform(physics::ToBt(rotation), physics::ToBt(position)); }
};

// The same pose Transform::position(), rotation() and lossyScale() give, without
// building a matrix per ancestor three times over.
inline Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
    p.rotation = a->localRotation() * p.rotation;
    p.scale = a->localScale() * p.scale;
  }
  return p;
}

}  // namespace engine::physics
