// Object lifetime and callback order: deferred destroys, handles that read
// missing afterwards, and Awake/OnEnable/Start/Update order across objects
// created during a frame. Relies on a live scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

struct Recorder : engine::Behaviour {
  std::string label;
  // Objects this one makes in its first Update, to test creation mid-frame.
  std::vector<std::string> spawnOnUpdate;
  int updates = 0;

  void Note(const char* what) { Events().push_back(label + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
    for (const auto& name : spawnOnUpdate) {
      auto& r = scene().CreateObject(name).AddComponent<Recorder>();
      r.label = name;  // set after Awake ran, so its Awake line reads "." + what
    }
    spawnOnUpdate.clear();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Events().clear();
  }
  Recorder& Make(const std::string& name, engine::Transform* parent = nullptr) {
    auto& go = scene.CreateDetached(name, parent);
    auto& r = go.AddComponent<Recorder>();
    r.label = name;
    return r;
  }
  Scene scene;
};

TEST_F(LifetimeTest, DestroyedObjectWorksUntilTheEndOfTheFrame) {
  struct Killer : engine::Behaviour {
    Ref<GameObject> target;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!target) return;
      scene().Destroy(*target);
      sawAliveAfterDestroy = target && target->activeInHierarchy();
      target.Reset();
    }
  };
  // The killer is made first, so it updates before its victims in the same frame.
  auto& killer = scene.CreateObject("k").AddComponent<Killer>();
  Recorder& a = Make("a");
  Make("c", &a.transform());
  scene.Spawn(a.gameObject());
  scene.Frame(0.1f);
  Ref<GameObject> ref(a.gameObject());
  Ref<Recorder> childRef(*a.transform().GetChild(0)->gameObject().GetComponent<Recorder>());
  Ref<engine::Transform> transformRef(a.transform());

  killer.target = ref;
  Events().clear();
  scene.Frame(0.1f);
  EXPECT_TRUE(killer.sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(transformRef);
  // The victims still ran this frame; teardown comes at its end, children first.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate",
                                      "c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifetimeTest, CallbackOrderAcrossObjectsCreatedDuringAFrame) {
  Recorder& a = Make("a");
  Make("b", &a.transform());
  a.spawnOnUpdate = {"n"};
  scene.Spawn(a.gameObject());
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  Events().clear();

  scene.Frame(0.1f);
  // The object made in a's Update wakes at once but starts and updates next frame.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", ".Awake", ".OnEnable",
                                      "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  Events().clear();
  scene.Frame(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"n.Start", "a.Update", "b.Update", "n.Update",
                                                "a.LateUpdate", "b.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifetimeTest, InactiveObjectsWakeOnFirstActivation) {
  Recorder& a = Make("a");
  a.gameObject().SetActive(false);
  scene.Spawn(a.gameObject());
  scene.Frame(0.1f);
  EXPECT_TRUE(Events().empty());
  a.gameObject().SetActive(true);
  scene.Frame(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.LateUpdate"}));
}

TEST_F(LifetimeTest, DisabledBehaviourWakesButNeitherStartsNorUpdates) {
  Recorder& a = Make("a");
  a.SetEnabled(false);
  scene.Spawn(a.gameObject());
  scene.Frame(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake"}));
  a.SetEnabled(true);
  scene.Frame(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.LateUpdate"}));
}

TEST_F(LifetimeTest, DestroyingAComponentLeavesItsObject) {
  Recorder& a = Make("a");
  scene.Spawn(a.gameObject());
  Ref<Recorder> ref(a);
  scene.Destroy(a);
  scene.Frame(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(LifetimeTest, ASlotReusedByANewObjectDoesNotReviveOldHandles) {
  auto& a = scene.CreateObject("a");
  Ref<GameObject> old(a);
  scene.Destroy(a);
  scene.FlushDestroys();
  auto& b = scene.CreateObject("b");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.id().index, b.id().index);  // the slot was reused, the generation moved on
}

}  // namespace

namespace {

// A parent's Awake already sees its active children as active, as a body
// looking for its rotors at creation needs.
struct Finder : engine::Behaviour {
  int activeChildren = -1;
  void Awake() override {
    activeChildren = 0;
    for (int i = 0; i < gameObject().childCount(); ++i)
      if (gameObject().child(i).activeInHierarchy()) ++activeChildren;
  }
};

TEST(ActivationTest, AwakeSeesTheWholeSubtreeActive) {
  engine::RegisterBuiltinFields();  // cloning copies through the field lists
  engine::Time::Reset();
  Scene templ(Scene::Kind::Template);
  auto& root = templ.CreateDetached("root");
  root.AddComponent<Finder>();
  templ.CreateDetached("a", &root.transform());
  templ.CreateDetached("b", &root.transform()).SetActive(false);
  Scene scene;
  auto& copy = scene.Instantiate(root);
  EXPECT_EQ(copy.GetComponent<Finder>()->activeChildren, 1);
}

}  // namespace

namespace {

// Roots of one scene file enter together: the first root's Awake already finds the last.
TEST(ActivationTest, ASceneEntersTheWorldBeforeItsFirstAwake) {
  engine::Time::Reset();
  struct Seeker : engine::Behaviour {
    bool found = false;
    void Awake() override { found = scene().FindWithTag("PreviewPad") != nullptr; }
  };
  Scene scene;
  auto& first = scene.CreateDetached("first");
  auto& seeker = first.AddComponent<Seeker>();
  auto& last = scene.CreateDetached("last");
  last.SetTag("PreviewPad");
  scene.Spawn(std::vector<engine::GameObject*>{&first, &last});
  EXPECT_TRUE(seeker.found);
}

}  // namespace
