// The showroom: the two poses and back, its labels and controls, opening it
// from the development panel; and the tab captions of SetTex.
// Relies on UiWorld (headless game, development setting on) and a bare scene for SetTex.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiWorld.h"
#include "ui/SetTex.h"
#include "ui/ShowRoomUI.h"

namespace aerolune::test {
namespace {

// Drives the showroom through a whole headless game and checks what it does to objects it shares
// with the menu. The fixture puts its setting into the options before the base set-up, because the
// world is built from them there. The tests then reach the room by a click or by opening it
// directly, call its controls and read the results off the scene. The caption test needs no game
// and runs one frame of a small scene per case.
class Showroom : public UiWorld {
 protected:
  void SetUp() override {
    options.settings.push_back({"development", "true"});
    UiWorld::SetUp();
  }
};

TEST_F(Showroom, OpensFromTheDevelopmentPanelAndBorrowsThePreview) {
  Click("Main Menu/Panel/Showroom");
  ShowRoomUI* room = ShowRoomUI::instance.Get();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->Visibility());
  EXPECT_FALSE(ui->main()->Visibility());
  // The room reparents the game's own preview pad instead of copying it, so closing must hand it
  // back or the menu loses its preview.
  EXPECT_TRUE(gm->previewPad->IsChildOf(*room->helicopterPlatform));
  room->Close();
  EXPECT_TRUE(ui->main()->Visibility());
  EXPECT_FALSE(gm->previewPad->IsChildOf(*room->helicopterPlatform));
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

TEST_F(Showroom, BodyTrailBodyReturnsToTheStartingPose) {
  ShowRoomUI* room = ShowRoomUI::Open(world->scene(), nullptr);
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->previewCam && room->floor && room->helicopterPlatform);
  // Sets the body pose first, so the positions saved below are the ones a later return to it must
  // reproduce.
  room->SwitchShowroomType(false);
  world->Step(1);
  engine::Transform& copter = *gm->previewCopter;
  engine::Transform& cam = room->previewCam->transform();
  const glm::vec3 copterStart = copter.localPosition(), camStart = cam.localPosition();
  const glm::vec3 platformStart = room->helicopterPlatform->localPosition();

  room->SwitchShowroomType(true);
  EXPECT_TRUE(room->trailPreview);
  EXPECT_EQ(room->previewCam->fieldOfView, 30.0f);
  // The helicopter moves relative to where it stood, by 1 in x, so switching back has to undo
  // exactly that step. The platform and floor go to fixed positions.
  EXPECT_NEAR(copter.localPosition().x, copterStart.x + 1.0f, 1e-5f);
  EXPECT_EQ(room->helicopterPlatform->localPosition(), glm::vec3(1.6f, 2.85f, 1.6f));
  EXPECT_EQ(room->floor->localPosition(), glm::vec3(-0.584f, -3.14f, 0.584f));

  room->SwitchShowroomType(false);
  EXPECT_FALSE(room->trailPreview);
  EXPECT_EQ(room->previewCam->fieldOfView, 60.0f);
  EXPECT_NEAR(glm::distance(copter.localPosition(), copterStart), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(cam.localPosition(), camStart), 0.0f, 1e-5f);
  EXPECT_EQ(room->helicopterPlatform->localPosition(), platformStart);
  EXPECT_EQ(room->floor->localPosition(), glm::vec3(-0.584f, 0.0f, 0.584f));
  const glm::quat level = engine::Transform::EulerToQuat({-90.0f, 0.0f, 0.0f});
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(room->helicopterPlatform->rotation(), level)), 1.0f, 1e-5f);
}

TEST_F(Showroom, LabelsShowTheTimeScaleAndTheFieldOfView) {
  ShowRoomUI* room = ShowRoomUI::Open(world->scene(), nullptr);
  ASSERT_NE(room, nullptr);
  room->ChangeTimeScale(0.25f);
  EXPECT_EQ(room->displayScale->text, "0.250");
  EXPECT_EQ(engine::Time::timeScale(), 0.25f);
  // A zero scale stops game time while frames still run; the fixture's tear-down restores 1 for
  // later tests.
  room->ChangeTimeScale(0.0f);
  EXPECT_EQ(room->displayScale->text, "0.000");
  const float t = engine::Time::time();
  world->Step(5);
  EXPECT_EQ(engine::Time::time(), t);  // frozen
  room->ChangePoV(30.0f);
  EXPECT_EQ(room->displayFoV->text, "30.0");
  EXPECT_EQ(room->previewCam->fieldOfView, 30.0f);
}

TEST(SetTexCaption, FollowsTheParentsName) {
  engine::Time::Reset();
  struct Case {
    const char* parent;
    const char* caption;
  };
  // Only BODY gets its own caption; the unrelated name shows that the other one is the fallback.
  for (const Case& c : {Case{"BODY", "飞机"}, Case{"TRAIL", "拖尾"}, Case{"Other", "拖尾"}}) {
    engine::Scene scene;
    auto& parent = scene.CreateObject(c.parent);
    auto& label = scene.CreateObject("Label", &parent.transform());
    auto& text = label.AddComponent<engine::Text>();
    text.text = "BODY";
    label.AddComponent<SetTex>();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(text.text, c.caption) << c.parent;
  }
}

}  // namespace
}  // namespace aerolune::test
