// PhysicsWorld: keeps Bullet's dynamics and trigger-query worlds in step with the scene.
// Relies on Bullet, BulletMath and TriggerContacts.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

using physics::Pose;
using physics::ToBt;
using physics::ToGlm;
using physics::WorldPose;

namespace {

// The worlds by scene, one of the engine's documented singletons: colliders
// find their scene's world here when they are enabled.
std::unordered_map<const Scene*, PhysicsWorld*>& Worlds() {
  static std::unordered_map<const Scene*, PhysicsWorld*> worlds;
  return worlds;
}

// Surfaces combine by the average, for bounce and for friction alike.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}

// Query-world groups: a pair matters only when one side is a trigger and one
// side belongs to a rigid body.
enum QueryGroup : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kBodySolid = 1 << 2,
  kBodyTrigger = 1 << 3,
};
int QueryMask(int group) {
  switch (group) {
    case kStaticSolid:
      return kBodyTrigger;
    case kStaticTrigger:
      return kBodySolid | kBodyTrigger;
    case kBodySolid:
      return kStaticTrigger | kBodyTrigger;
    default:
      return kStaticSolid | kStaticTrigger | kBodySolid | kBodyTrigger;
  }
}

float Bounciness(const Collider& c) {
  return c.material ? c.material->bounciness : 0.0f;
}
float Friction(const Collider& c) {
  return c.material ? c.material->friction : 0.6f;
}

// True as soon as the two shapes touch or overlap; Bullet also reports points
// that are merely near, which do not count.
struct TouchTest : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
};

}  // namespace

// Solid colliders live in the dynamics world: static ones on their own, a
// body's ones as children of its compound shape. Every collider also has a
// twin in the query world, where trigger contacts are found after the step's
// motion: broadphase pairs are only candidates, each confirmed by an exact
// shape test, because the broadphase's boxes overlap before the shapes do.
struct PhysicsWorld::Impl {
  struct Body;

  struct Part {
    Collider* collider;  // registered while enabled, and it leaves before it is freed
    Body* body = nullptr;
    bool placed = false;
    bool trigger = false;
    glm::vec3 extents{-1.0f};
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject query;
    std::unique_ptr<btCollisionObject> solid;  // a static solid collider's object
    Pose pose;                                 // of the shape's centre; scale unused
    btTransform local;                         // in its body's frame
    int child = -1;                            // index in the body's compound
    // What the last sync saw, so a part whose transform and fields stood still is skipped.
    uint64_t syncedStamp = 0;
    glm::vec3 syncedScale{0.0f};
    glm::vec3 syncedCenter{0.0f};
  };

  struct Body {
    Rigidbody* rigidbody;
    GameObject* object;
    std::vector<Part*> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool built = false;
    float mass = 0.0f;
    bool kinematic = false, gravity = true;
    float bounce = 0.0f, friction = 0.0f;
    bool written = false;
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // A body whose colliders are all triggers still falls; it has this stand-in
  // shape and collides with nothing.
  btSphereShape placeholder{0.05f};

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  btCollisionDispatcher queryDispatcher{&config};
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};

  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const Part* a = PartOf(p0);
      const Part* b = PartOf(p1);
      return !(a->body && a->body == b->body);  // a body never triggers itself
    }
  } pairFilter;

  std::vector<std::unique_ptr<Part>> parts;
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<const GameObject*, Body*> bodyByObject;
  TriggerContacts contacts;

  Impl() {
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    // Static colliders are refreshed by hand when they move.
    dynamics.setForceUpdateAllAabbs(false);
    query.setForceUpdateAllAabbs(false);
    query.getPairCache()->setOverlapFilterCallback(&pairFilter);
  }

  ~Impl() {
    for (auto& b : bodies) Unbuild(*b);
    for (auto& p : parts) Unplace(*p);
  }

  static Part* PartOf(btBroadphaseProxy* proxy) {
    return static_cast<Part*>(
        static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  }

  Body* FindBody(const Transform& t) const {
    if (bodyByObject.empty()) return nullptr;
    for (const Transform* a = &t; a; a = a->parent())
      if (auto it = bodyByObject.find(&a->gameObject()); it != bodyByObject.end())
        return it->second;
    return nullptr;
  }

  Pose ShapePose(const Collider& c) const {
    Pose p = WorldPose(c.transform());
    p.position += p.rotation * (p.scale * c.center);
    return p;
  }

  // Takes the body out of the simulation; it is built again before the next step.
  void Unbuild(Body& b) {
    if (!b.built) return;
    dynamics.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.built = false;
    for (Part* p : b.parts) p->child = -1;
  }

  // Takes a collider out of both worlds.
  void Unplace(Part& p) {
    if (!p.placed) return;
    p.placed = false;
    query.removeCollisionObject(&p.query);
    if (p.solid) {
      dynamics.removeCollisionObject(p.solid.get());
      p.solid.reset();
    }
    if (p.body) {
      auto& list = p.body->parts;
      list.erase(std::remove(list.begin(), list.end(), &p), list.end());
      Unbuild(*p.body);
      p.body = nullptr;
    }
  }

  void Place(Part& p, Body* body, bool trigger, glm::vec3 extents, const Pose& pose) {
    Unplace(p);
    if (extents != p.extents || !p.shape) p.shape = p.collider->MakeShape(extents);
    p.extents = extents;
    p.trigger = trigger;
    p.body = body;
    p.pose = pose;
    const btTransform world = pose.ToBt();
    if (body) {
      body->parts.push_back(&p);
      Unbuild(*body);
    } else if (!trigger) {
      p.solid = std::make_unique<btCollisionObject>();
      p.solid->setCollisionShape(p.shape.get());
      p.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      p.solid->setWorldTransform(world);
      p.solid->setRestitution(Bounciness(*p.collider));
      p.solid->setFriction(Friction(*p.collider));
      // Not active, so the world skips it until it moves.
      p.solid->setActivationState(ISLAND_SLEEPING);
      dynamics.addCollisionObject(p.solid.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    p.query.setCollisionShape(p.shape.get());
    p.query.setUserPointer(&p);
    p.query.setWorldTransform(world);
    const int group =
        body ? (trigger ? kBodyTrigger : kBodySolid) : (trigger ? kStaticTrigger : kStaticSolid);
    query.addCollisionObject(&p.query, group, QueryMask(group));
    p.placed = true;
  }

  // Puts a collider where its transform says, placing it afresh if its body,
  // role or size changed.
  void SyncPart(Part& p) {
    const Collider& c = *p.collider;
    const Transform& t = c.transform();
    const uint64_t stamp = t.hierarchyStamp();
    // Most of the corridor stands still: nothing to mirror when neither the
    // transforms above the collider nor its own fields changed.
    if (p.placed && stamp == p.syncedStamp && c.isTrigger == p.trigger &&
        c.center == p.syncedCenter && c.WorldExtents(p.syncedScale) == p.extents &&
        (!p.solid ||
         (p.solid->getRestitution() == Bounciness(c) && p.solid->getFriction() == Friction(c))))
      return;
    const Pose pose = ShapePose(c);
    p.syncedStamp = stamp;
    p.syncedScale = pose.scale;
    p.syncedCenter = c.center;
    Body* body = FindBody(t);
    const glm::vec3 extents = c.WorldExtents(pose.scale);
    if (!p.placed || body != p.body || c.isTrigger != p.trigger || extents != p.extents) {
      Place(p, body, c.isTrigger, extents, pose);
      if (p.solid) dynamics.updateSingleAabb(p.solid.get());
      query.updateSingleAabb(&p.query);
      return;
    }
    if (p.solid) {
      if (p.solid->getRestitution() != Bounciness(c)) p.solid->setRestitution(Bounciness(c));
      if (p.solid->getFriction() != Friction(c)) p.solid->setFriction(Friction(c));
    }
    MovePart(p, pose);
  }

  void MovePart(Part& p, const Pose& pose) {
    if (pose.position == p.pose.position && pose.rotation == p.pose.rotation) return;
    p.pose = pose;
    const btTransform world = pose.ToBt();
    p.query.setWorldTransform(world);
    query.updateSingleAabb(&p.query);
    if (p.solid) {
      p.solid->setWorldTransform(world);
      dynamics.updateSingleAabb(p.solid.get());
    }
  }

  static btTransform LocalTo(const Pose& bodyPose, const Pose& partPose) {
    const glm::quat inv = glm::inverse(bodyPose.rotation);
    return btTransform(ToBt(inv * partPose.rotation),
                       ToBt(inv * (partPose.position - bodyPose.position)));
  }

  void Build(Body& b, const Pose& pose) {
    const Rigidbody& rb = *b.rigidbody;
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    const Part* first = nullptr;
    for (Part* p : b.parts) {
      if (p->trigger) continue;
      p->local = LocalTo(pose, p->pose);
      p->child = b.compound->getNumChildShapes();
      b.compound->addChildShape(p->local, p->shape.get());
      if (!first) first = p;
    }
    const bool empty = !first;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    const btScalar mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape =
        empty ? static_cast<btCollisionShape*>(&placeholder) : b.compound.get();
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose.ToBt();
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    b.bounce = first ? Bounciness(*first->collider) : 0.0f;
    b.friction = first ? Friction(*first->collider) : 0.6f;
    info.m_restitution = b.bounce;
    info.m_friction = b.friction;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    if (b.kinematic)
      b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!b.gravity) {
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
    int group = b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    int mask = b.kinematic ? btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter |
                                                             btBroadphaseProxy::KinematicFilter)
                           : btBroadphaseProxy::AllFilter;
    if (empty) mask = 0;
    dynamics.addRigidBody(b.body.get(), group, mask);
    if (!b.kinematic) {
      b.body->setLinearVelocity(ToBt(rb.velocity_));
      b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b.built = true;
    b.written = false;
  }

  // Before the step: body settings, pose from the transform where the
  // transform leads, velocities and forces set since the last step.
  void SyncBody(Body& b) {
    Rigidbody& rb = *b.rigidbody;
    if (b.built &&
        (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.gravity))
      Unbuild(b);
    const Pose pose = WorldPose(b.object->transform());
    if (!b.built) Build(b, pose);
    btRigidBody& body = *b.body;

    bool shapeMoved = false;
    for (Part* p : b.parts) {
      if (p->child < 0) continue;
      const btTransform local = LocalTo(pose, p->pose);
      if (local == p->local) continue;
      p->local = local;
      b.compound->updateChildTransform(p->child, local, false);
      shapeMoved = true;
    }
    if (shapeMoved) b.compound->recalculateLocalAabb();
    for (Part* p : b.parts) {
      if (p->child < 0) continue;
      const float bounce = Bounciness(*p->collider), friction = Friction(*p->collider);
      if (bounce != b.bounce || friction != b.friction) {
        b.bounce = bounce;
        b.friction = friction;
        body.setRestitution(bounce);
        body.setFriction(friction);
      }
      break;
    }

    if (b.kinematic) {
      body.setWorldTransform(pose.ToBt());
      return;
    }
    if (!b.written || pose.position != b.writtenPosition || pose.rotation != b.writtenRotation) {
      // Moved by game code since the last step: the simulation goes on from there.
      body.setWorldTransform(pose.ToBt());
      body.setInterpolationWorldTransform(body.getWorldTransform());
    }
    if (rb.velocitySet_) {
      body.setLinearVelocity(ToBt(rb.velocity_));
      body.setAngularVelocity(ToBt(rb.angularVelocity_));
      rb.velocitySet_ = false;
    }
    if (rb.force_ != glm::vec3(0.0f)) body.applyCentralForce(ToBt(rb.force_));
    if (rb.torque_ != glm::vec3(0.0f)) body.applyTorque(ToBt(rb.torque_));
    if (rb.torqueImpulse_ != glm::vec3(0.0f)) body.applyTorqueImpulse(ToBt(rb.torqueImpulse_));
    rb.force_ = rb.torque_ = rb.torqueImpulse_ = glm::vec3(0.0f);
  }

  // After the step: simulated poses go back into the transforms.
  void WriteBack(Body& b) {
    Rigidbody& rb = *b.rigidbody;
    const btRigidBody& body = *b.body;
    rb.velocity_ = ToGlm(body.getLinearVelocity());
    rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
    if (b.kinematic) return;
    const btTransform& w = body.getWorldTransform();
    Transform& t = b.object->transform();
    t.SetPosition(ToGlm(w.getOrigin()));
    t.SetRotation(ToGlm(w.getRotation()));
    const Pose now = WorldPose(t);
    b.writtenPosition = now.position;
    b.writtenRotation = now.rotation;
    b.written = true;
  }

  void DetectContacts() {
    queryBroadphase.calculateOverlappingPairs(&queryDispatcher);
    contacts.Begin();
    const btBroadphasePairArray& pairs = query.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      TouchTest test;
      query.contactPairTest(oa, ob, test);
      if (!test.touching) continue;
      const Part& a = *static_cast<Part*>(oa->getUserPointer());
      const Part& b = *static_cast<Part*>(ob->getUserPointer());
      contacts.Overlap(*a.collider, BodyObjectFor(a), *b.collider, BodyObjectFor(b));
    }
    contacts.End();
  }

  // The body's object when the collider sits below it, so it hears too.
  static GameObject* BodyObjectFor(const Part& p) {
    if (!p.body || p.body->object == &p.collider->gameObject()) return nullptr;
    return p.body->object;
  }

  Part* FindPart(const Collider& c) const {
    for (const auto& p : parts)
      if (p->collider == &c) return p.get();
    return nullptr;
  }
  Body* FindBody(const Rigidbody& r) const {
    for (const auto& b : bodies)
      if (b->rigidbody == &r) return b.get();
    return nullptr;
  }

  // Colliders below (or on) a body's object must be placed again.
  void Replace(const GameObject& object) {
    for (auto& p : parts)
      if (p->collider->transform().IsChildOf(object.transform())) {
        Unplace(*p);
        contacts.Forget(*p->collider);
      }
  }
};

PhysicsWorld& PhysicsWorld::Attach(Scene& scene) {
  if (PhysicsWorld* existing = Of(scene)) return *existing;
  if (scene.isTemplate()) throw std::invalid_argument("a template scene has no physics");
  auto world = std::make_shared<PhysicsWorld>(scene);
  scene.AddHook(FrameStage::Physics, [world] { world->Step(Time::deltaTime()); });
  for (Rigidbody* r : scene.FindObjectsOfType<Rigidbody>())
    if (r->isEnabledInWorld()) world->Add(*r);
  for (Collider* c : scene.FindObjectsOfType<Collider>())
    if (c->isEnabledInWorld()) world->Add(*c);
  return *world;
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
  auto& worlds = Worlds();
  auto it = worlds.find(&scene);
  return it == worlds.end() ? nullptr : it->second;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  impl_->dynamics.setGravity(ToBt(gravity_));
  Worlds()[&scene_] = this;
}

PhysicsWorld::~PhysicsWorld() {
  auto& worlds = Worlds();
  if (auto it = worlds.find(&scene_); it != worlds.end() && it->second == this) worlds.erase(it);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
}

void PhysicsWorld::Step(float deltaTime) {
  Impl& w = *impl_;
  for (auto& p : w.parts) w.SyncPart(*p);
  for (auto& b : w.bodies) w.SyncBody(*b);
  if (deltaTime > 0.0f && !w.bodies.empty())
    w.dynamics.stepSimulation(deltaTime, std::max(maxSubSteps_, 1), fixedTimeStep_);
  bool moved = false;
  for (auto& b : w.bodies) {
    w.WriteBack(*b);
    moved = moved || !b->kinematic;
  }
  if (moved)
    for (auto& p : w.parts)
      if (p->body && !p->body->kinematic) w.MovePart(*p, w.ShapePose(*p->collider));
  w.DetectContacts();
  w.contacts.Deliver();
}

void PhysicsWorld::Add(Collider& collider) {
  if (impl_->FindPart(collider)) return;
  auto part = std::make_unique<Impl::Part>();
  part->collider = &collider;
  impl_->parts.push_back(std::move(part));
  impl_->SyncPart(*impl_->parts.back());
}

void PhysicsWorld::Remove(Collider& collider) {
  auto& parts = impl_->parts;
  auto it = std::find_if(parts.begin(), parts.end(),
                         [&](const auto& p) { return p->collider == &collider; });
  if (it == parts.end()) return;
  impl_->Unplace(**it);
  impl_->contacts.Forget(collider);
  parts.erase(it);
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
  if (impl_->FindBody(rigidbody)) return;
  GameObject& object = rigidbody.gameObject();
  if (impl_->bodyByObject.count(&object)) return;  // one body per object
  auto body = std::make_unique<Impl::Body>();
  body->rigidbody = &rigidbody;
  body->object = &object;
  impl_->bodyByObject[&object] = body.get();
  impl_->bodies.push_back(std::move(body));
  impl_->Replace(object);
  // A body that joins during a frame is in the world at once, colliders and all.
  for (auto& p : impl_->parts)
    if (!p->placed) impl_->SyncPart(*p);
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
  auto& bodies = impl_->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(),
                         [&](const auto& b) { return b->rigidbody == &rigidbody; });
  if (it == bodies.end()) return;
  Impl::Body& b = **it;
  impl_->Unbuild(b);
  for (Impl::Part* p : std::vector<Impl::Part*>(b.parts)) impl_->Unplace(*p);
  impl_->bodyByObject.erase(b.object);
  impl_->Replace(*b.object);
  bodies.erase(it);
  for (auto& p : impl_->parts)
    if (!p->placed) impl_->SyncPart(*p);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  const Impl::Part* p = impl_->FindPart(collider);
  return p && p->body ? p->body->rigidbody : nullptr;
}

}  // namespace engine
