// StageManager: corridor generation, removal, rings and the time score.
// Relies on GameManager, the pools, the piece templates and the shared random source.
#include "game/StageManager.h"

#include <algorithm>

#include "engine/content/Fields.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"

namespace aerolune {

namespace {
// Keeps a window of columns around the helicopter, built ahead and removed behind on each Update.
// BeginPass reads the difficulty curves for the current play time, NextColumn advances the
// generator by one column, and GenerateAtPosition and GenerateRing turn the result into objects.
// The generator's state lives in the public fields and carries over between frames, so a column
// depends on those before it and on the order of the random draws.
engine::Random& Rng() {
  return engine::Random::Shared();
}
int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
}  // namespace

void StageManager::Describe(engine::Fields<StageManager>& f) {
  f.ref("stageObject", &StageManager::stageObject)
      .value("generationDistance", &StageManager::generationDistance)
      .value("steepness", &StageManager::steepness)
      .value("gapMax", &StageManager::gapMax)
      .value("gapMin", &StageManager::gapMin)
      .value("ringDebug", &StageManager::ringDebug);
}

void StageManager::Awake() {
  if (GameManager::instance) GameManager::instance->Register(*this);
  // Gems first, then rings, each with one made in advance.
  if (auto gem = engine::Resources::Load<engine::Prefab>("Prefabs/Game/Gem"))
    if (auto* proto = gem->root().GetComponent<GemController>())
      gems = std::make_shared<Pool<GemController>>(scene(), *proto, 1);
  if (auto ring = engine::Resources::Load<engine::Prefab>("Prefabs/Game/Ring"))
    if (auto* proto = ring->root().GetComponent<RingController>())
      rings = std::make_shared<Pool<RingController>>(scene(), *proto, 1);
}

void StageManager::Start() {
  if (!stageObject) engine::Log::Error("Stage object not set");
  stagePiece = engine::Resources::Load<engine::Prefab>("Prefabs/Game/StagePiece");
  stagePieceDark = engine::Resources::Load<engine::Prefab>("Prefabs/Game/StagePieceDark");
}

void StageManager::OnDestroy() {
  if (GameManager::instance) GameManager::instance->Unregister(*this);
}

float StageManager::GetPlayTimeSeconds() const {
  return engine::Time::time() - startTime;
}

// Needs a live game manager and helicopter; Update checks both before it generates or deletes.
float StageManager::PlayerX() const {
  return GameManager::instance->playerController->transform().position().x;
}

// The corridor also grows and shrinks while no run is being played; only the score waits for
// playing.
void StageManager::Update() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->playerController) return;
  if (gm->playing) gm->AddToScore();
  GeneratePieces();
  DeletePieces();
}

// Must run before NextColumn and GenerateRing, since it also sets maxChange and passSteepness_,
// which they read.
StageManager::Pass StageManager::BeginPass(float minutes) {
  Pass p;
  p.minutes = minutes;
  p.b = 4.0f * gapMin.Evaluate(minutes);
  // Late in a run, sloping stretches get a wider smallest gap: a gapMin of 2 gives 8, then 10.
  if (minutes > 1.75f && dir != 0.0f) p.b *= 1.25f;
  p.c = gapMax.Evaluate(minutes);
  maxChange = steepness.Evaluate(minutes);
  passSteepness_ = maxChange;
  // The gap curves read backwards in time bound the climb and the fall.
  p.e = gapMin.Evaluate(2.0f - minutes);
  p.f = gapMax.Evaluate(2.0f - minutes);
  return p;
}

StageManager::Column StageManager::NextColumn(const Pass& p) {
  Column col;
  col.x = currentX;
  col.space = Rng().Range(p.b, 4.0f * p.c);

  if (distance <= 0.0f) {
    const int k = Rng().Range(-1, 1);
    dir += static_cast<float>(k);
    // dirOld holds the value before the wrap, so after 2 has become -1 a decision that leaves dir
    // at -1 still counts as a change.
    if (dir != dirOld) {
      dirOld = dir;  // before the wrap, so it may hold 2 or -2
      chance = 100.0f;
      dirAge = 0;
    } else {
      // An unchanged decision may still turn, less likely each time.
      const int r = Rng().Range(1, 100);
      // No draw exceeds 100, so the first unchanged decision keeps its direction. After that the
      // limit is 90, and draws from 91 up turn.
      if (static_cast<float>(r) > chance) {
        dir += 1.0f;
        dirAge = 0;
      }
      chance -= 10.0f;
    }
    // Stepping past either end wraps to the other: a climb (1) raised to 2 becomes a fall (-1).
    if (dir > 1.0f)
      dir = -1.0f;
    else if (dir < -1.0f)
      dir = 1.0f;
    else if (dir == 0.0f)
      holdY = currentHeight;
    distance = static_cast<float>(Rng().Range(10, 19));
  }

  float m = 0.0f;
  if (dir != 0.0f) {
    const float r = Rng().Range(0.0f, maxChange);
    // The slope builds on the last column's, then is held to a third of the curve values. With e
    // 1.5 and f 3, a climb stays within 0.5 and 1, so 0.2 plus a draw of 1 ends at 1. std::clamp
    // needs e no greater than f.
    m = currentMove + r * dir;
    if (dir > 0.0f)
      m = std::clamp(m, p.e / 3.0f, p.f / 3.0f);
    else
      m = std::clamp(m, -p.f / 3.0f, -p.e / 3.0f);
  }
  currentMove = m;
  currentHeight += m;
  // A level stretch adds no height, so this holds still as long as holdY was renewed at its start;
  // a stale holdY would make the corridor jump.
  if (dir == 0.0f) currentHeight = std::clamp(currentHeight, holdY - 10.0f, holdY + 10.0f);
  distance -= 1.0f;
  ++dirAge;
  col.height = currentHeight;

  const int i = index;
  index = i + 1;
  // StartGame sets index to 1, so the first ring is due at the fifteenth column. Placing one takes
  // 15 off the count, and the next is due fifteen columns on.
  if (i % 15 == 0 && !ringDebug) {
    if (distance > 2.0f && dirAge >= 3) {
      // Uses the smallest gap of the pass, not this column's, so the ring suits any gap drawn.
      // With b 8 and a level corridor it lands within 2 of the centre.
      const float spread = p.b - 2.5f;
      col.ring = true;
      col.ringY = currentHeight +
                  Rng().Range((currentMove - spread) / 2.75f, (currentMove + spread) / 2.75f);
      index = i + 1 - 15;
    } else {
      index = i;  // the next column tries again
    }
  }
  ++currentX;
  return col;
}

void StageManager::GeneratePieces() {
  const int a = CeilToInt(PlayerX());
  const Pass pass = BeginPass(GetPlayTime());
  // With the helicopter at 4.25 and a distance of 40, columns up to 44 are built. NextColumn moves
  // currentX even when no piece can be made, so the loop ends.
  while (currentX < a + generationDistance) {
    const Column col = NextColumn(pass);
    if (engine::GameObject* piece = GenerateAtPosition(col.x, col.height, col.space))
      pieces.emplace_back(*piece);
    // Must come before the next NextColumn, because GenerateRing reads dir and distance as this
    // column left them.
    if (col.ring)
      if (RingController* ring = GenerateRing(col.x, col.ringY)) activeRing = ring;
  }
}

engine::GameObject* StageManager::GenerateAtPosition(int xpos, float height, float space) {
  const auto& templ = xpos % 2 == 0 ? stagePiece : stagePieceDark;
  if (!templ || !stageObject) return nullptr;
  engine::GameObject& piece = scene().Instantiate(templ->root(), &stageObject->transform());
  engine::Transform& t = piece.transform();
  t.SetPosition({static_cast<float>(xpos), height, 0.0f});
  t.SetRotation(glm::quat(1, 0, 0, 0));
  // A gap of 8 puts the two parts 19 above and below the column's centre.
  const float half = space / 2.0f + 15.0f;
  if (engine::Transform* top = t.Find("Top")) top->SetLocalPosition({0, half, 0});
  if (engine::Transform* bottom = t.Find("Bottom")) bottom->SetLocalPosition({0, -half, 0});
  return &piece;
}

RingController* StageManager::GenerateRing(int xpos, float height) {
  if (!rings) return nullptr;
  RingController& ring = rings->Remove();
  engine::Transform& t = ring.transform();
  const glm::vec3 at{static_cast<float>(xpos), height, 0.0f};
  t.SetPosition(at);
  // A steepness of 0.8 tilts the ring by -40 degrees on a climb and 40 on a fall; near the end of
  // a stretch no tilt is added.
  if (dir != 0.0f && distance > 3.0f)
    t.SetEulerAngles(t.eulerAngles() + glm::vec3(-50.0f * passSteepness_ * dir, 0.0f, 0.0f));
  if (GameManager::instance && GameManager::instance->streak > 2 && gems) {
    GemController& gem = gems->Remove();
    gem.SetPool(gems);
    // Every gem made may end up under the camera.
    GemController::MakeRoomUnderCamera(
        scene(), static_cast<int>(gems->pooledCount() + gems->unpooledCount()));
    gem.transform().SetPosition(at);
    ring.gem = gem;
  }
  RingController::SetPool(rings);
  // A ring that went back to the pool unsettled and comes out again is watched once.
  const engine::Ref<RingController> handle(ring);
  if (std::find(watchedRings_.begin(), watchedRings_.end(), handle) == watchedRings_.end())
    watchedRings_.push_back(handle);
  return &ring;
}

void StageManager::DeletePieces() {
  const int a = CeilToInt(PlayerX());
  // Pieces are queued in column order, so the first one still in range ends the search. Entries
  // whose object is already gone are dropped on the way.
  while (!pieces.empty()) {
    engine::GameObject* front = pieces.front().Get();
    if (front && CeilToInt(front->transform().position().x) >= a - generationDistance) break;
    if (front) scene().Destroy(*front);
    pieces.pop_front();
  }
  WatchRings(a);
}

void StageManager::WatchRings(int a) {
  size_t kept = 0;
  for (engine::Ref<RingController>& ref : watchedRings_) {
    RingController* ring = ref.Get();
    if (!ring || ring->collided) continue;  // gone, or it counted
    // A ring at column 20 is missed once the helicopter is past 23.
    if (CeilToInt(ring->transform().position().x) + 3 < a) {
      // Missed: the streak breaks once, and the ring is settled like a touched one.
      GameManager::instance->CancelStreak();
      GameManager::instance->CountMissedRing();
      ring->collided = true;
      continue;
    }
    // Compacts the list in place; kept never passes the entry being read.
    watchedRings_[kept++] = ref;
  }
  watchedRings_.resize(kept);
}

// Leaves currentX and the pieces alone, so the run continues the corridor already standing, with
// ten level columns before the first decision.
void StageManager::StartGame() {
  dirOld = 0.0f;
  holdY = currentHeight;
  dir = 0.0f;
  distance = 10.0f;
  chance = 100.0f;
  index = 1;
  startTime =
      engine::Time::time() + (GameManager::instance ? GameManager::instance->debugStart : 0);
}

void StageManager::RestartGame() {
  if (gems) gems->Recall();
  if (rings) rings->Recall();
  watchedRings_.clear();  // recalled rings are out of the corridor: none of them is missed
  // The next GeneratePieces builds again from column 0, which is why the old pieces must go as
  // well.
  currentX = 0;
  currentHeight = 0.0f;
  currentMove = Rng().Range(-0.25f, 0.25f);
  for (auto& piece : pieces)
    if (piece) scene().Destroy(*piece);
  pieces.clear();
}

}  // namespace aerolune
