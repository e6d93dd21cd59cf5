// Content loading: templates from JSON with every kind of field, clones that
// remap references inside the copy and keep those outside, and errors that
// name the file and the field path. Relies on a temporary content root.
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/Fields.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/core/Scene.h"
#include "tests/support/TempContent.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;

// A record nested in RingLike's vault. Its own Describe lets the loader go a level deeper, which
// is how an error path can read components[0].vault[0].words[1].
struct Word {
  std::vector<std::string> words;
  static void Describe(engine::Fields<Word>& f) { f.value("words", &Word::words); }
};

// Covers plain values, a list of records, references and an asset in one component. awakeCount is
// absent from Describe, so content cannot set it and it shows only how often Awake ran.
struct RingLike : engine::Behaviour {
  int centerPoints = 0;
  float radius = 1;
  glm::vec3 offset{0};
  engine::Color tint;
  engine::Curve speed;
  std::vector<Word> vault;
  Ref<GameObject> middle;   // inside the template
  Ref<RingLike> partner;    // a component inside the template
  Ref<GameObject> outside;  // set at run time to something outside
  std::shared_ptr<engine::Prefab> spawn;
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  static void Describe(engine::Fields<RingLike>& f) {
    // The names given here are the JSON keys; a key outside the list is an error, as the "colour"
    // case below shows. A ref is written as a path, "Ring/Middle" for an object or
    // "Ring/Middle:RingLike" for a component on it, and an asset as a resource path without its
    // extension.
    f.value("centerPoints", &RingLike::centerPoints)
        .value("radius", &RingLike::radius)
        .value("offset", &RingLike::offset)
        .value("tint", &RingLike::tint)
        .value("speed", &RingLike::speed)
        .value("vault", &RingLike::vault)
        .ref("middle", &RingLike::middle)
        .ref("partner", &RingLike::partner)
        .ref("outside", &RingLike::outside)
        .asset("spawn", &RingLike::spawn);
  }
};

// Middle is inactive and gives its RingLike no fields, so that one keeps the member defaults.
// "outside" is not set here either, since its target exists only at run time.
constexpr const char* kRing = R"({
  "name": "Ring", "tag": "Ring",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [{
    "type": "RingLike", "centerPoints": 5, "radius": 2.5, "offset": [0, 1, 0],
    "tint": [1, 0, 0], "speed": {"keys": [[0, 1], [10, 3]]},
    "vault": [{"words": ["Nice"]}, {"words": ["Great", "Superb"]}],
    "middle": "Ring/Middle", "partner": "Ring/Middle:RingLike", "spawn": "Prefabs/Gem"
  }],
  "children": [{"name": "Middle", "active": false, "components": [{"type": "RingLike"}]}]
})";

class ContentLoadTest : public ::testing::Test {
 protected:
  // Runs before each test, so RingLike is registered again under the same name, which the registry
  // accepts for the same type. Gem has to exist before Ring is loaded, because loading Ring looks
  // up its "spawn" asset.
  void SetUp() override {
    engine::RegisterContentLoaders();
    engine::RegisterComponent<RingLike>("RingLike");
    content.Write("Prefabs/Gem.json", R"({"name": "Gem"})");
    content.Write("Prefabs/Game/Ring.json", kRing);
  }
  aerolune::test::TempContent content;
};

TEST_F(ContentLoadTest, LoadsEveryKindOfField) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Game/Ring");
  ASSERT_TRUE(prefab);
  // Load has only parsed and checked the file; the first root() call builds the objects.
  GameObject& root = prefab->root();
  auto* ring = root.GetComponent<RingLike>();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->awakeCount, 0);  // templates never run
  EXPECT_EQ(root.tag(), "Ring");
  EXPECT_EQ(ring->centerPoints, 5);
  EXPECT_FLOAT_EQ(ring->radius, 2.5f);
  EXPECT_EQ(ring->tint, engine::Color(1, 0, 0));
  // Time 20 lies past the last key at 10, so the curve holds that key's value 3. Carrying on the
  // line from (0, 1) to (10, 3) would give 5.
  EXPECT_FLOAT_EQ(ring->speed.Evaluate(20), 3.0f);
  ASSERT_EQ(ring->vault.size(), 2u);
  EXPECT_EQ(ring->vault[1].words[1], "Superb");
  // The JSON path starts at the root's own name, "Ring/Middle", while Find starts below the root.
  // Comparing addresses proves it is the very same object, not one that looks alike.
  EXPECT_EQ(ring->middle.Get(), &root.transform().Find("Middle")->gameObject());
  EXPECT_EQ(ring->partner.Get(), ring->middle->GetComponent<RingLike>());
  ASSERT_TRUE(ring->spawn);
  EXPECT_EQ(ring->spawn->root().name(), "Gem");
  EXPECT_EQ(engine::Resources::Load<engine::Prefab>("Prefabs/Game/Ring"), prefab);  // cached
}

TEST_F(ContentLoadTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Game/Ring");
  Scene scene;
  GameObject& elsewhere = scene.CreateObject("Elsewhere");
  // This writes into the cached template itself, so every clone made from it afterwards carries
  // the reference.
  prefab->root().GetComponent<RingLike>()->outside = Ref<GameObject>(elsewhere);

  // Awake runs inside Instantiate: the count is already 1 below although no frame has been
  // stepped.
  GameObject& copy = scene.Instantiate(prefab->root());
  auto* ring = copy.GetComponent<RingLike>();
  EXPECT_EQ(ring->awakeCount, 1);
  // Looked up in the copy, not in the template, so the two checks below fail if a reference still
  // points at the template's Middle.
  GameObject& middle = copy.transform().Find("Middle")->gameObject();
  EXPECT_EQ(ring->middle.Get(), &middle);
  EXPECT_EQ(ring->partner.Get(), middle.GetComponent<RingLike>());
  // elsewhere is not part of the copied subtree and has no counterpart in the copy, so the handle
  // stays as it was.
  EXPECT_EQ(ring->outside.Get(), &elsewhere);
  EXPECT_EQ(middle.GetComponent<RingLike>()->awakeCount, 0);  // inactive child sleeps

  // A live object clones too, with its references pointing into the new copy.
  GameObject& second = scene.Instantiate(copy);
  // The source is now copy, whose middle points inside copy; it has to be mapped a second time, to
  // the Middle below second.
  EXPECT_EQ(second.GetComponent<RingLike>()->middle.Get(),
            &second.transform().Find("Middle")->gameObject());
  // The 90 degrees come from kRing and have gone through one load and two clones, hence a
  // tolerance instead of an exact match.
  EXPECT_NEAR(second.transform().localEulerAngles().y, 90.0f, 1e-3f);
}

// An asset whose loads are counted, to see when a template's assets are loaded.
struct Counted {};

struct Holder : engine::Behaviour {
  std::shared_ptr<Counted> thing;
  static void Describe(engine::Fields<Holder>& f) { f.asset("thing", &Holder::thing); }
};

// Follows one prefab through Load, the first root() and a second root(), with the asset loader
// called 0, 1 and 1 times by then. The second half repeats this with a loader that throws.
TEST_F(ContentLoadTest, ATemplateIsCheckedWhenLoadedAndBuiltWithItsAssetsOnFirstUse) {
  // Both are captured by reference in the loader, so setting malformed later changes what its next
  // call does.
  int loads = 0;
  bool malformed = false;
  engine::Resources::RegisterLoader<Counted>(
      {".cnt"}, [&](const engine::LoadRequest& r) -> std::shared_ptr<Counted> {
        ++loads;
        // The field path is empty because the whole file is at fault, so the message goes straight
        // from the file name to the text.
        if (malformed) throw engine::ContentError(r.fileName, "", "not a counted thing");
        return std::make_shared<Counted>();
      });
  engine::RegisterComponent<Holder>("Holder");
  // Empty content is enough, as the loader never reads it, but the file must exist for the lookup
  // made while the prefab is checked.
  content.Write("Things/A.cnt", "");
  content.Write("Prefabs/Holds.json",
                R"({"name": "Holds", "components": [{"type": "Holder", "thing": "Things/A"}]})");

  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Holds");
  ASSERT_TRUE(prefab);
  EXPECT_FALSE(prefab->built());
  EXPECT_EQ(loads, 0) << "checking looks the asset up without loading it";
  // Parsed once: what the file says later is not read again.
  content.Write("Prefabs/Holds.json", "not json");
  // Builds from the document parsed earlier. Reading the file again here would fail, since it now
  // holds "not json".
  GameObject& root = prefab->root();
  EXPECT_TRUE(prefab->built());
  EXPECT_EQ(root.name(), "Holds");
  ASSERT_TRUE(root.GetComponent<Holder>());
  EXPECT_TRUE(root.GetComponent<Holder>()->thing);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(&prefab->root(), &root) << "built once";
  EXPECT_EQ(loads, 1);

  // A malformed asset is the asset's error, met where the template is first used.
  engine::Resources::ClearCache();
  // With the cache cleared, neither the built prefab nor the loaded asset can be handed out again,
  // so the loader is called once more and now throws.
  malformed = true;
  // Puts back the valid text that was overwritten above; otherwise Load would already fail on the
  // prefab's own JSON.
  content.Write("Prefabs/Holds.json",
                R"({"name": "Holds", "components": [{"type": "Holder", "thing": "Things/A"}]})");
  // Still succeeds, because checking finds Things/A without running its loader. The error waits
  // for root().
  auto again = engine::Resources::Load<engine::Prefab>("Prefabs/Holds");
  ASSERT_TRUE(again);
  try {
    again->root();
    ADD_FAILURE() << "no error for the malformed asset";
  } catch (const engine::ContentError& e) {
    // Searches the whole message, so any text around the asset's own error does not matter.
    EXPECT_NE(std::string(e.what()).find("content/Things/A.cnt: not a counted thing"),
              std::string::npos)
        << e.what();
  }
  // A build that throws leaves the prefab unbuilt, not half built and marked as done.
  EXPECT_FALSE(again->built());
}

TEST_F(ContentLoadTest, ErrorsNameTheFileAndTheFieldPath) {
  // message is only the start of the expected text; whatever follows it is not compared.
  struct Case {
    const char* json;
    const char* message;
  };
  // Indices in the paths count from 0: in the first case two good components come before the bad
  // one, so it is components[2]. The numeric cases straddle two limits: 1e400 is above the largest
  // double, about 1.8e308, while 1e300 fits a double but not a float, whose largest is about
  // 3.4e38.
  const Case cases[] = {
      {R"({"name":"R","components":[{"type":"RingLike"},{"type":"RingLike"},{"type":"RingLike","centerPoints":"x"}]})",
       "content/Prefabs/Bad.json: components[2].centerPoints: expected integer"},
      {R"({"name":"R","components":[{"type":"RingLike","vault":[{"words":["a", 3]}]}]})",
       "content/Prefabs/Bad.json: components[0].vault[0].words[1]: expected string"},
      {R"({"name":"R","components":[{"type":"Nope"}]})",
       "content/Prefabs/Bad.json: components[0].type: unknown component type 'Nope'"},
      {R"({"name":"R","components":[{"type":"RingLike","colour":1}]})",
       "content/Prefabs/Bad.json: components[0].colour: unknown field of RingLike"},
      {R"({"name":"R","components":[{"type":"RingLike","middle":"R/Missing"}]})",
       "content/Prefabs/Bad.json: components[0].middle: no object at path 'R/Missing'"},
      {R"({"name":"R","children":[{"name":"C","transform":{"position":[1,2]}}]})",
       "content/Prefabs/Bad.json: children[0].transform.position: expected array of 3 numbers"},
      {R"({"name":"R","components":[{"type":"RingLike","spawn":"Prefabs/None"}]})",
       "content/Prefabs/Bad.json: components[0].spawn: resource not found: Prefabs/None"},
      {R"({"name":"R",)", "content/Prefabs/Bad.json: invalid JSON"},
      // Beyond a double: the JSON reader throws out_of_range, not a parse error.
      {R"({"name":"R","components":[{"type":"RingLike","radius":1e400}]})",
       "content/Prefabs/Bad.json: invalid JSON"},
      // A double, but beyond a float: it would load as an infinity.
      {R"({"name":"R","components":[{"type":"RingLike","radius":1e300}]})",
       "content/Prefabs/Bad.json: components[0].radius: number out of range"},
      {R"({"name":"R","components":[{"type":"RingLike","offset":[0,-1e300,0]}]})",
       "content/Prefabs/Bad.json: components[0].offset: number out of range"},
  };
  for (const Case& c : cases) {
    // Each round reuses the name Prefabs/Bad, so nothing kept from an earlier round may answer for
    // the new text.
    engine::Resources::ClearCache();
    content.Write("Prefabs/Bad.json", c.json);
    try {
      // root() is not called, so each of these errors has to come from the check made during Load.
      engine::Resources::Load<engine::Prefab>("Prefabs/Bad");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const engine::ContentError& e) {
      // rfind with position 0 can match only at index 0, which makes this a "starts with" test.
      // The invalid JSON cases need it, as the parser's details may follow.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST_F(ContentLoadTest, SceneFileWithNestedTemplates) {
  // The first entry renames its template instance, and the second refers to it by that new name,
  // so paths are resolved across all roots of the file and after overrides.
  content.Write("Scenes/Main.json", R"({
    "objects": [
      {"prefab": "Prefabs/Game/Ring", "name": "Ring A", "transform": {"position": [5, 0, 0]}},
      {"name": "Holder", "components": [{"type": "RingLike", "middle": "Ring A/Middle"}]}
    ]})");
  Scene scene;
  engine::SceneFile file = engine::LoadScene(scene, "Scenes/Main");
  ASSERT_EQ(file.roots.size(), 2u);
  EXPECT_EQ(file.roots[0]->name(), "Ring A");
  // The entry's x of 5 replaces the template's 1.
  EXPECT_FLOAT_EQ(file.roots[0]->transform().position().x, 5.0f);
  EXPECT_EQ(file.roots[1]->GetComponent<RingLike>()->middle.Get(),
            &file.roots[0]->transform().Find("Middle")->gameObject());
  // LoadScene wakes the objects itself; no frame has run.
  EXPECT_EQ(file.roots[1]->GetComponent<RingLike>()->awakeCount, 1);
}

}  // namespace
