// The score and streak rules of a run. Relies on nothing.
#include "rules/StreakRules.h"

#include <cmath>

namespace aerolune {

CentrePass ScoreCentrePass(int streak, int specialStreak, int ringPoints) {
  CentrePass pass;
  const int s = streak;
  pass.streak = s + 1;
  pass.gemAward = pass.streak > 3;
  pass.wordList = static_cast<size_t>(s > 1 ? s - 1 : s);
  pass.points = ringPoints + s;
  pass.specialStreak = specialStreak;
  if (pass.streak > 3) {
    pass.streak = 3;
    ++pass.specialStreak;
  }
  return pass;
}

int WholeSecondsSince(float startTime, float now) {
  return static_cast<int>(std::floor(now - startTime));
}

}  // namespace aerolune
