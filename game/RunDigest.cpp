// The run's state digest. Relies on GameManager, StageManager and PlayerController.
#include "game/RunDigest.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>

#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"

namespace aerolune {

namespace {

// A running 64-bit FNV-1a hash: each byte is xored in, then multiplied, so the order of the Add
// calls matters.
class CorridorHash {
 public:
  // Hashes the raw bytes, so T must be trivially copyable and free of padding, and a value's type
  // width is part of the result.
  template <typename T>
  void Add(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
      hash_ ^= b;
      hash_ *= 0x100000001b3ull;
    }
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

uint64_t HashCorridor(const StageManager* stage) {
  CorridorHash h;
  // Without a stage the result is the untouched starting value.
  if (!stage) return h.value();
  h.Add(stage->currentX);
  h.Add(stage->currentHeight);
  h.Add(stage->currentMove);
  h.Add(stage->dir);
  // Widened to a fixed size so that the byte count does not depend on the platform's size_t.
  h.Add(static_cast<uint64_t>(stage->pieces.size()));
  for (const auto& ref : stage->pieces) {
    const engine::GameObject* piece = ref.Get();
    if (!piece) {
      // A destroyed piece still leaves one byte, so its place in the list counts.
      h.Add(uint8_t{0});
      continue;
    }
    const glm::vec3 at = piece->transform().position();
    h.Add(at.x);
    h.Add(at.y);
    const engine::Transform* top = piece->transform().Find("Top");
    h.Add(top ? top->localPosition().y : 0.0f);
  }
  return h.value();
}

}  // namespace

std::string RunDigest() {
  const GameManager* gm = GameManager::instance.Get();
  if (!gm) return "score=- gems=- player=- streak=- corridor=-";
  std::string player = "-";
  if (const PlayerController* p = gm->playerController.Get()) {
    const glm::vec3 at = p->transform().position();
    // fmt prints the shortest digits that read back as the same float, so even tiny differences in
    // position show.
    player = fmt::format("{},{}", at.x, at.y);
  }
  return fmt::format("score={} gems={} player={} streak={} corridor={:016x}", gm->score, gm->gems,
                     player, gm->streak, HashCorridor(gm->stageManager.Get()));
}

}  // namespace aerolune
