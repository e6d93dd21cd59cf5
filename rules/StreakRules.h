// The score and streak rules of a run: what a centre pass adds and awards, how
// the time score counts whole seconds, when a gem is the special one, and the
// two streaks themselves, which the game manager shows as `streak` and
// `specialStreak`. Relies on nothing.
#pragma once

#include <cstddef>

namespace aerolune {

// What one centre pass of a ring does, from the streaks before it.
struct CentrePass {
  int streak = 0;         // after the pass, capped at 3
  int specialStreak = 0;  // after the pass
  int points = 0;         // the ring's value plus the old streak
  size_t wordList = 0;    // the praise-word list to pick from
  bool gemAward = false;  // from the fourth pass in a row
};

CentrePass ScoreCentrePass(int streak, int specialStreak, int ringPoints);

// A centre pass is one worth more than 1; 1 or less is the outer part.
inline bool IsCentrePass(int ringPoints) {
  return ringPoints > 1;
}

// The whole seconds of play between the time base and now, never a fraction.
int WholeSecondsSince(float startTime, float now);

// Every fourth pass beyond the third in a row gives the special gem.
inline bool IsSpecialGemStreak(int specialStreak) {
  return specialStreak > 0 && specialStreak % 4 == 0;
}

// The run's two streaks and the moves that change them.
class StreakRules {
 public:
  int streak = 0;
  int specialStreak = 0;

  // What a centre pass worth `ringPoints` does from the streaks as they stand.
  CentrePass CentrePassed(int ringPoints) const {
    return ScoreCentrePass(streak, specialStreak, ringPoints);
  }
  // The streaks after the pass, once its message and sound are out.
  void Apply(const CentrePass& pass) {
    streak = pass.streak;
    specialStreak = pass.specialStreak;
  }
  // An outer pass, a missed ring, a new run or a revive.
  void Break() {
    streak = 0;
    specialStreak = 0;
  }
  bool SpecialGem() const { return IsSpecialGemStreak(specialStreak); }
};

}  // namespace aerolune
