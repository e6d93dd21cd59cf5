// Transform: local and world pose, Euler conversion and the hierarchy links.
// Relies on glm and on Scene for the list of root objects and activation.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Brings an angle into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and needs the
// added turn to become 270, while 725 becomes 5.
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;  // -0.00001 must not read back as 359.99999
  return d;
}
}  // namespace

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // z is applied first, then x, then y.
  return glm::normalize(qy * qx * qz);
}

// Euler triples are not unique: x comes from asin, so it lies between -90 and 90 before wrapping.
// (100, 0, 0) reads back as (80, 180, 180), the same rotation in other numbers.
glm::vec3 Transform::QuatToEuler(glm::quat q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  // r12 is -sin x. Rounding can push it just past 1, where asin would return NaN, hence the clamp.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: y and z turn about the same axis, so z takes none of it.
    z = 0.0f;
    // With x at 90 only the difference y - z can be recovered: (90, 50, 20) reads back as (90, 30,
    // 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

glm::vec3 Transform::localEulerAngles() const {
  return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = EulerToQuat(degrees);
  Touch();
}

// Scale applies first, then rotation, then translation, then the parent's matrix. Nothing is
// cached, so each call climbs to the root and costs more the deeper the object sits.
glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
  // The stored position is in the parent's space. Under an unrotated parent at (10, 0, 0) with
  // scale 2, world (14, 0, 0) is stored as (2, 0, 0).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

glm::vec3 Transform::eulerAngles() const {
  return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(EulerToQuat(degrees));
}

// Multiplies axis by axis and leaves rotation out, so it is only approximate for a turned object
// under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const {
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(glm::vec3 delta, Space space) {
  if (space == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(glm::vec3 degrees, Space space) {
  const glm::quat q = EulerToQuat(degrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    Touch();
  } else
    SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  // A worldUp parallel to f gives a zero cross product, which cannot be normalized. Looking
  // straight up with the default worldUp, r becomes (-1, 0, 0) and u the world z axis.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// The answer depends on parent_ at the moment of the call, so SetParent asks once before and once
// after changing the link.
std::vector<Transform*>& Transform::SiblingList() {
  return parent_ ? parent_->children_ : scene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would leave the loops that climb parent_, such as root(), without an end.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Errorf("Cannot parent '{}' under its own descendant '{}'", name(), parent->name());
    return;
  }
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  auto& oldList = SiblingList();
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  // Objects that come and go under one parent (pooled items) find room left by the
  // last ones, rather than growing the list one step at a time.
  auto& newList = SiblingList();
  if (newList.size() == newList.capacity())
    newList.reserve(std::max<size_t>(32, newList.capacity() * 2));
  newList.push_back(this);
  // Needed even when the local pose stays the same: the new ancestors may carry older stamps, and
  // hierarchyStamp would then not grow.
  Touch();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale: world 6 under 2 is stored as 3. Where the parent's axis
    // is 0, the world value is kept to avoid dividing by zero.
    localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                            ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    Touch();
  }
  scene().RefreshActive(gameObject());
}

void Transform::ReserveChildren(int count) {
  if (count > 0) children_.reserve(static_cast<size_t>(count));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skipping empty parts makes "/Panel//Confirm" equal to "Panel/Confirm"; an empty path returns
    // this transform itself.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first match in sibling order wins and the search never backtracks, so a later child of
    // the same name is not tried.
    for (Transform* c : t->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

// The index counts positions after this object has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Clamping lets SetAsLastSibling pass a huge index to reach the end.
void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::Visit(const std::function<bool(Transform&)>& visitor) {
  if (!visitor(*this)) return;
  // Index loop: a visitor may reparent or add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(visitor);
}

}  // namespace engine
