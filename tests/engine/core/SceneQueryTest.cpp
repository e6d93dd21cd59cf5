// Scene queries: by tag and by name among active objects, components of a
// type in a hierarchy with and without inactive ones, and messages by name.
// Relies on a live scene and the content module's message registration.
#include <gtest/gtest.h>

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Scene;

// Carries no data or behaviour, so the hierarchy test can count components of this type and
// nothing else.
struct Marker : engine::Behaviour {};

// Describe binds the string "GetMessage" to the member function, which lets a send by name reach
// it. The text is appended to got, so a message delivered twice would show up as a doubled string.
struct Receiver : engine::Behaviour {
  std::string got;
  void GetMessage(const std::string& text) { got += text; }
  static void Describe(engine::Fields<Receiver>& f) {
    f.message("GetMessage", &Receiver::GetMessage);
  }
};

TEST(SceneQueryTest, FindsByTagAndNameAmongActiveObjectsOnly) {
  Scene scene;
  auto& a = scene.CreateObject("Pad");
  a.SetTag("PreviewPad");
  auto& hidden = scene.CreateObject("Hidden");
  hidden.SetTag("PreviewPad");
  // Both objects carry the same tag, so the count of 1 below shows that the inactive one is left
  // out.
  hidden.SetActive(false);
  EXPECT_EQ(scene.FindWithTag("PreviewPad"), &a);
  EXPECT_EQ(scene.FindGameObjectsWithTag("PreviewPad").size(), 1u);
  EXPECT_EQ(scene.Find("Hidden"), nullptr);
  a.SetActive(false);
  EXPECT_EQ(scene.FindWithTag("PreviewPad"), nullptr);
}

TEST(SceneQueryTest, ComponentsInAHierarchyWithAndWithoutInactive) {
  Scene scene;
  auto& root = scene.CreateObject("root");
  root.AddComponent<Marker>();
  auto& off = scene.CreateObject("off");
  off.transform().SetParent(&root.transform());
  off.AddComponent<Marker>();
  auto& below = scene.CreateObject("below");
  below.transform().SetParent(&off.transform());
  below.AddComponent<Marker>();
  // Only the middle object is switched off, yet the plain query then finds just root's marker:
  // below drops out with its parent. Passing true brings all three back.
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 3u);
  // The search starts at the object itself, so below's own marker is returned rather than the one
  // on off.
  EXPECT_EQ(below.GetComponentInParent<Marker>(), below.GetComponent<Marker>());
}

TEST(SceneQueryTest, MessageByNameReachesTheRegisteredMethod) {
  engine::RegisterComponent<Receiver>("Receiver");
  aerolune::test::LogCapture log;
  Scene scene;
  auto& util = scene.CreateObject("Util");
  auto& r = util.AddComponent<Receiver>();
  EXPECT_TRUE(scene.SendMessage("Util", "GetMessage", "Rewardrevive"));
  EXPECT_EQ(r.got, "Rewardrevive");
  EXPECT_FALSE(scene.SendMessage("Util", "NoSuchMethod", "x"));
  EXPECT_FALSE(scene.SendMessage("Nobody", "GetMessage", "x"));
  // One error is logged for each refused send, the unknown method and the unknown object.
  EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
