// RateUsRecord: what the device remembers of the rate-us prompt (the last
// answer, how often it showed, when it last showed) and the stored keys that
// hold it. The screen manager owns one. Relies on the preference store and
// the date-stamp encoding.
#pragma once

#include "rules/RateUsPacing.h"

namespace aerolune {

class RateUsRecord {
 public:
  // Reads the answer and the count; a stamp never set is set to now, so the
  // first start counts as the moment the prompt was last considered.
  void Load();
  int timesShown() const { return timesShown_; }
  bool rated() const { return rated_; }
  // The remembered state the pacing rule looks at (the stamp read from the store).
  RateUsPacing::History History() const;
  // One more showing, now: the count and the stamp are stored.
  void RecordShowing();
  // The player's answer, stored as 1 for finished and 0 otherwise.
  void RecordAnswer(bool finished);

 private:
  int timesShown_ = 0;
  bool rated_ = false;
};

}  // namespace aerolune
