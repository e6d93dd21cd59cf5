// Transforms: Euler order and read-back, world and local pose under a parent,
// keep-world reparenting, sibling order and lookup by path. Relies on a live scene.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Scene.h"

namespace {

using engine::Scene;
using engine::Transform;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  };
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                        Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                        Case{{45, 180, 270}, {45, 180, 270}}, Case{{0, 370, 0}, {0, 10, 0}}}) {
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat(c.in)), c.out);
  }
}

TEST(TransformTest, EulerAppliesZThenXThenY) {
  // z 90 turns +x into +y; x 90 then turns +y into +z; y 90 then turns +z into +x.
  const glm::quat q = Transform::EulerToQuat({90, 90, 90});
  ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
  // z alone: +x to +y (counter-clockwise seen from -z, as the content's numbers assume).
  ExpectNear(Transform::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, WorldPoseFollowsTheParentAndReparentingKeepsOrResetsIt) {
  Scene scene;
  auto& parent = scene.CreateObject("parent").transform();
  auto& child = scene.CreateObject("child").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetPosition({1, 2, 3});

  child.SetParent(&parent, true);  // keep world
  ExpectNear(child.position(), {1, 2, 3});
  ExpectNear(child.lossyScale(), {1, 1, 1});

  auto& other = scene.CreateObject("other").transform();
  other.SetLocalPosition({1, 0, 0});
  other.SetParent(&parent, false);  // keep local
  ExpectNear(other.localPosition(), {1, 0, 0});
  ExpectNear(other.position(), {10, 0, -2});  // y 90 turns +x into -z, scaled by 2

  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST(TransformTest, SiblingOrderAndPaths) {
  Scene scene;
  auto& root = scene.CreateObject("Canvas").transform();
  auto& panel = scene.CreateObject("Panel").transform();
  panel.SetParent(&root);
  auto& a = scene.CreateObject("A").transform();
  auto& b = scene.CreateObject("Confirm").transform();
  a.SetParent(&panel);
  b.SetParent(&panel);
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  b.SetAsFirstSibling();
  EXPECT_EQ(panel.GetChild(0), &b);
  a.SetSiblingIndex(0);
  EXPECT_EQ(panel.GetChild(0), &a);
  a.SetAsLastSibling();
  EXPECT_EQ(panel.GetChild(1), &a);

  EXPECT_EQ(root.Find("Panel/Confirm"), &b);
  EXPECT_EQ(root.Find("Confirm"), nullptr);  // only direct children by name
  EXPECT_EQ(scene.Find("Canvas/Panel/Confirm"), &b.gameObject());

  // Parenting under a descendant would make a cycle and is refused.
  root.SetParent(&a);
  EXPECT_EQ(root.parent(), nullptr);
}

}  // namespace
