// RateUsPacing: the rate-us prompt's pacing rule.
// Relies on std::chrono only.
#include "rules/RateUsPacing.h"

namespace aerolune {

bool RateUsPacing::MayShow(const History& history, TimePoint now, float sessionAgeSeconds) const {
  if (history.accepted) return false;
  if (history.timesShown >= showLimit) return false;
  if (sessionAgeSeconds < sessionDelay) return false;
  if (!history.stamp) return false;  // the start stamp is written at creation, so this is rare
  const double since = std::chrono::duration<double>(now - *history.stamp).count();
  const float wanted = history.timesShown == 0 ? initialDelay : intervalDelay;
  return since >= static_cast<double>(wanted);
}

}  // namespace aerolune
