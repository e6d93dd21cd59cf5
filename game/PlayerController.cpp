// PlayerController: flight, tilt, ring scoring and the crash sequence.
// Relies on GameManager, StageManager, InputManager, the physics components and the skin.
#include "game/PlayerController.h"

#include "engine/content/Fields.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/OnTrigger.h"
#include "game/RingController.h"
#include "game/SkinBehaviour.h"
#include "game/StageManager.h"

namespace aerolune {

namespace {
// Zero without a game manager or stage, so the callers' factor of steepness plus one falls back to
// 1 and leaves gravity and lift unscaled.
float Steepness() {
  GameManager* gm = GameManager::instance.Get();
  return gm && gm->stageManager ? gm->stageManager->GetSteepness() : 0.0f;
}

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  // A quaternion and its negative are the same rotation. A negative dot product means the blend
  // would take the long way, so one end is flipped first.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}
}  // namespace

void PlayerController::Describe(engine::Fields<PlayerController>& f) {
  f.value("minAngle", &PlayerController::minAngle)
      .value("maxAngle", &PlayerController::maxAngle)
      .value("minVerticalVelocity", &PlayerController::minVerticalVelocity)
      .value("maxVerticalVelocity", &PlayerController::maxVerticalVelocity)
      .value("upForce", &PlayerController::upForce);
}

void PlayerController::Awake() {
  if (GameManager::instance) GameManager::instance->Register(*this);
  col = GetComponent<engine::SphereCollider>();
  if (auto* relay = GetComponent<aerolune::OnTrigger>()) relay->AddListener(*this);
  xVel_ = 0.0f;
  yVel_ = 0.0f;
  startTime = engine::Time::time();
}

// The subscription is keyed by this component and lasts until OnDestroy, so taps keep arriving
// during the crash sequence.
void PlayerController::Start() {
  InputManager::AddOnClick(*this, [this] { OnClick(); });
}

void PlayerController::OnDestroy() {
  InputManager::RemoveOnClick(*this);
  if (GameManager::instance) GameManager::instance->Unregister(*this);
}

void PlayerController::Update() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();
  // Time in normalised frames of a thirtieth of a second: at 60 frames per second dt is 1/60 and k
  // is 0.5. Velocities are per such frame, so both gravity and movement are scaled by it.
  const float k = 30.0f * dt;
  // The curve is read in steps of five seconds since Awake: ten seconds of flight asks for the
  // speed at 2.
  xVel_ = gm->GetSpeed((now - startTime) / 5.0f);
  const float s = Steepness();
  yVel_ -= k * gm->gravity * (s + 1.0f);
  // For the first 0.36 seconds of the stage, vertical speed is halved on each update after gravity
  // is added, which holds the helicopter nearly level at the start.
  if (gm->stageManager && now - gm->stageManager->startTime < 0.36f) yVel_ *= 0.5f;
  transform().SetPosition(transform().position() + glm::vec3(xVel_, yVel_, 0.0f) * k);

  // Places the vertical speed between the two limits, which must differ because their difference
  // is the divisor. With the default limits a speed of 0.075 gives 0.75, and so a tilt of 7.5
  // degrees.
  const float u = std::clamp(
      (yVel_ - minVerticalVelocity) / (maxVerticalVelocity - minVerticalVelocity), 0.0f, 1.0f);
  const float angle = minAngle + (maxAngle - minAngle) * u;
  const glm::quat goal = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
  // Turns a tenth of the remaining way per normalised frame; the clamp keeps a very long frame
  // from overshooting the goal.
  transform().SetRotation(Nlerp(transform().rotation(), goal, std::clamp(k * 0.1f, 0.0f, 1.0f)));

  // OnClick sets lastTouchTime half a second ahead, so the descent sound waits until the screen
  // has been free that long.
  if (lastTouchTime < now && AudioManager::instance) AudioManager::instance->PlayCopterDown();
  if (skin) skin->OnUpdate();
}

void PlayerController::OnClick() {
  // A held screen raises the event even while time is stopped; returning here keeps the sound and
  // the touch time unchanged.
  if (engine::Time::timeScale() == 0.0f) return;
  // At 60 frames per second and zero steepness this adds exactly upForce. Lift carries the same
  // steepness factor as gravity, so the two stay in proportion.
  yVel_ += upForce * engine::Time::deltaTime() * 60.0f * (Steepness() + 1.0f);
  yVel_ = std::clamp(yVel_, -1.0f, 0.5f);
  if (playerState != PlayerState::Dead && AudioManager::instance)
    AudioManager::instance->PlayCopterUp();
  lastTouchTime = engine::Time::time() + 0.5f;
}

void PlayerController::OnTrigger(engine::GameObject& obj, engine::Collider& collider) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  if (collider.CompareTag("Obstacle")) {
    if (playerState != PlayerState::Playing) return;  // a wreck hits nothing twice
    if (engine::GameObject* parent = collider.gameObject().parentObject())
      gm->RecordDeathPosition(parent->transform().position());
    else
      gm->RecordDeathPosition(collider.transform().position());
    playerState = PlayerState::Dead;
    StartRoutine("Explode", Explode());
  } else if (collider.CompareTag("Ring") && &obj == &gameObject()) {
    if (auto* ring = collider.GetComponent<RingController>()) {
      // A second contact with a counted ring is worth nothing; it must not read
      // as an outer pass and break the streak.
      const int points = ring->OnCollision(collider);
      if (points != 0) gm->AddToScore(points);
    }
  }
}

// Started once, by the first obstacle hit. The game over comes 0.95 seconds after the hit and the
// wreck is removed 2.05 seconds later, three seconds in all.
engine::Routine PlayerController::Explode() {
  SetEnabled(false);
  AudioManager* audio = AudioManager::instance.Get();
  if (audio) audio->StopCopterBeat();
  // The draw is made even when no sound plays, so a seed replays the same run.
  const int pick = engine::Random::Shared().Range(0, 3);
  if (audio) audio->PlaySoundFX(pick < 2 ? audio->death : audio->death2);
  if (col) col->SetEnabled(false);
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (skin) skin->OnDeath(*this);
  co_await engine::Wait(0.95f);
  // Looked up afresh, since the manager may have gone during the wait.
  if (GameManager::instance) GameManager::instance->GameOver();
  co_await engine::Wait(2.05f);
  scene().Destroy(gameObject());
}

void PlayerController::CleanUpWreck() {
  scene().Destroy(gameObject());
}

void PlayerController::LoadCustomizations(const std::shared_ptr<engine::Prefab>& skinTemplate,
                                          const std::shared_ptr<engine::Prefab>& trailTemplate) {
  // The trail hangs on the skin, so without a skin template the trail template is ignored too.
  if (skinTemplate) {
    engine::GameObject& body = scene().Instantiate(skinTemplate->root(), &transform().root());
    skin = body.GetComponent<SkinBehaviour>();
    if (skin && trailTemplate) skin->SpawnTrail(trailTemplate);
    body.transform().SetLocalPosition({0, 0, 0});
  }
  lastTouchTime = engine::Time::time() + 0.5f;
}

}  // namespace aerolune
