// The field list as the one list: component types found only by their content
// names (a taken name refused), every kind of value surviving load -> save ->
// load, and the built-in fields of objects, transforms and behaviours loaded
// and cloned through their lists. Relies on the content module alone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/core/Scene.h"

namespace {

using engine::GameObject;
using engine::TypeRegistry;

struct NamedOnce : engine::Behaviour {};
struct NamedTwice : engine::Behaviour {};
struct Unnamed : engine::Behaviour {};

TEST(FieldListTest, TypesAreFoundByTheirContentNameOnly) {
  engine::RegisterComponent<NamedOnce>("Props/Lamp");
  const engine::TypeInfo* lamp = TypeRegistry::FindByName("Props/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->type, std::type_index(typeid(NamedOnce)));
  EXPECT_EQ(TypeRegistry::FindByName("NamedOnce"), nullptr);  // the class name is not content's

  // Made by code only: known by type, never by name, so content cannot name it.
  engine::Scene scene;
  scene.CreateObject("Holder").AddComponent<Unnamed>();
  EXPECT_NE(TypeRegistry::Find(typeid(Unnamed)), nullptr);
  EXPECT_EQ(TypeRegistry::FindByName("Unnamed"), nullptr);
}

TEST(FieldListTest, ANameIsGivenOnceAndNeverShared) {
  engine::RegisterComponent<NamedTwice>("Props/Crate");
  EXPECT_NO_THROW(engine::RegisterComponent<NamedTwice>("Props/Crate"));  // the same again is fine
  // Another class under a taken name would overwrite it silently; a second
  // name for one class would make its content ambiguous.
  EXPECT_THROW(engine::RegisterComponent<Unnamed>("Props/Crate"), std::logic_error);
  EXPECT_THROW(engine::RegisterComponent<NamedTwice>("Props/Box"), std::logic_error);
  EXPECT_EQ(TypeRegistry::FindByName("Props/Crate")->type, std::type_index(typeid(NamedTwice)));
  EXPECT_EQ(TypeRegistry::FindByName("Props/Box"), nullptr);
}

enum class Mood { Calm = 0, Storm = 2 };

struct Inner {
  int count = 0;
  std::string label;
  static void Describe(engine::Fields<Inner>& f) {
    f.value("count", &Inner::count).value("label", &Inner::label);
  }
};

// One member of every kind of value a field list can hold.
struct EveryKind {
  int whole = 0;
  unsigned char small = 0;
  float fraction = 0;
  double wide = 0;
  bool flag = false;
  std::string text;
  Mood mood = Mood::Calm;
  glm::vec2 flat{0};
  glm::vec3 point{0};
  glm::vec4 quad{0};
  glm::quat turn{1, 0, 0, 0};
  engine::Color tint;
  engine::Curve curve;
  engine::Gradient gradient;
  Inner inner;
  std::vector<int> numbers;
  std::vector<Inner> records;
  std::vector<std::vector<float>> nested;
  static void Describe(engine::Fields<EveryKind>& f) {
    f.value("whole", &EveryKind::whole)
        .value("small", &EveryKind::small)
        .value("fraction", &EveryKind::fraction)
        .value("wide", &EveryKind::wide)
        .value("flag", &EveryKind::flag)
        .value("text", &EveryKind::text)
        .value("mood", &EveryKind::mood)
        .value("flat", &EveryKind::flat)
        .value("point", &EveryKind::point)
        .value("quad", &EveryKind::quad)
        .value("turn", &EveryKind::turn)
        .value("tint", &EveryKind::tint)
        .value("curve", &EveryKind::curve)
        .value("gradient", &EveryKind::gradient)
        .value("inner", &EveryKind::inner)
        .value("numbers", &EveryKind::numbers)
        .value("records", &EveryKind::records)
        .value("nested", &EveryKind::nested);
  }
};

nlohmann::json Save(const EveryKind& v) {
  nlohmann::json out = nlohmann::json::object();
  engine::WriteRecord(&v, engine::RecordFields<EveryKind>(), out);
  return out;
}

EveryKind Load(const nlohmann::json& j) {
  EveryKind v;
  engine::LoadContext ctx("test.json");
  engine::ReadRecord(j, &v, engine::RecordFields<EveryKind>(), ctx);
  return v;
}

TEST(FieldListTest, EveryKindOfValueSurvivesLoadSaveLoad) {
  struct Case {
    const char* field;
    const char* json;
    bool savedAsWritten;  // false where the saved form is a normalised one
  };
  const Case cases[] = {
      {"whole", "-42", true},
      {"small", "255", true},
      {"fraction", "0.25", true},
      {"wide", "-0.5", true},
      {"wide", "1e-300", true},  // a double keeps what a float cannot hold
      {"flag", "true", true},
      {"text", R"("最佳 \"quoted\"\nline")", true},
      {"mood", "2", true},
      {"flat", "[0.5, -1]", true},
      {"point", "[1, 2, 3]", true},
      {"quad", "[1, 2, 3, 4]", true},
      {"turn", "[0, 90, 0]", false},   // Euler degrees, read back in [0, 360)
      {"tint", "[1, 0.5, 0]", false},  // alpha 1 is filled in
      {"curve", R"({"keys": [[0, 1], [10, 3, 0.5, -0.5]]})", false},
      {"gradient", R"({"colors": [[0, 1, 0, 0], [1, 0, 0, 1]], "alphas": [[0, 1]]})", false},
      {"inner", R"({"count": 3, "label": "x"})", true},
      {"numbers", "[]", true},
      {"records", R"([{"count": 1, "label": "a"}, {"count": 2, "label": ""}])", true},
      {"nested", "[[1], [], [2, 3]]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const nlohmann::json written = nlohmann::json::parse(c.json);
    const nlohmann::json first = Save(Load({{c.field, written}}));
    const nlohmann::json second = Save(Load(first));
    EXPECT_EQ(second, first);  // what is saved loads back to the same value
    if (c.savedAsWritten) {
      EXPECT_EQ(first.at(c.field), written);
    }
  }
  // The normalised forms still mean what was written.
  const EveryKind back = Load(Save(Load(nlohmann::json::parse(
      R"({"turn": [0, 90, 0], "tint": [1, 0.5, 0], "curve": {"keys": [[0, 1], [10, 3]]}})"))));
  EXPECT_NEAR(glm::dot(back.turn, engine::Transform::EulerToQuat({0, 90, 0})), 1.0f, 1e-5f);
  EXPECT_EQ(back.tint, engine::Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(back.curve.Evaluate(10), 3.0f);
}

struct Switchable : engine::Behaviour {
  int level = 0;
  static void Describe(engine::Fields<Switchable>& f) { f.value("level", &Switchable::level); }
};

TEST(FieldListTest, BuiltInFieldsLoadAndCloneThroughTheirLists) {
  engine::RegisterContentLoaders();
  engine::RegisterComponent<Switchable>("Switchable");
  engine::Scene scene;
  const nlohmann::json doc = nlohmann::json::parse(R"([{
    "name": "Lamp", "tag": "Light", "layer": 5,
    "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
    "components": [{"type": "Switchable", "enabled": false, "level": 7}],
    "children": [{"name": "Bulb", "active": false}]
  }])");
  GameObject& lamp = *engine::BuildObjects(scene, doc, "lamp.json", "objects").front();
  GameObject& copy = scene.Instantiate(lamp);

  for (const GameObject* go : {&lamp, &copy}) {
    SCOPED_TRACE(go == &lamp ? "loaded" : "cloned");
    EXPECT_EQ(go->name(), "Lamp");
    EXPECT_EQ(go->tag(), "Light");
    EXPECT_EQ(go->layer(), 5);
    EXPECT_EQ(go->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(go->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(2, 2, 2));
    const auto* s = go->GetComponent<Switchable>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(s->level, 7);
    const engine::Transform* bulb = go->transform().Find("Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_FALSE(bulb->gameObject().activeSelf());
  }

  // The same lists save what they load.
  nlohmann::json saved = nlohmann::json::object();
  engine::WriteRecord(&copy, TypeRegistry::ObjectFields(), saved);
  EXPECT_EQ(saved, nlohmann::json::parse(
                       R"({"name": "Lamp", "tag": "Light", "layer": 5, "active": true})"));
}

}  // namespace
