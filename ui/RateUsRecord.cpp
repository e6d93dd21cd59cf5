// RateUsRecord: the rate-us prompt's stored answer, count and stamp.
// Relies on the preference store, the saved keys and DateStamp.
#include "ui/RateUsRecord.h"

#include <string>

#include "engine/platform/Preferences.h"
#include "rules/DateStamp.h"
#include "rules/Saturating.h"
#include "rules/SavedKeys.h"

namespace aerolune {

namespace {
// The answer and the count are held in memory as copies of stored integers, while the stamp is
// read from the store whenever it is needed. Load has to run first: until then the getters report
// no showings and no acceptance. The two Record methods change memory and store together, so both
// agree.
std::string StoredStamp() {
  return engine::Preferences::Instance().GetString(saved::kRateStamp.name,
                                                   saved::kRateStamp.fallback);
}
}  // namespace

void RateUsRecord::Load() {
  auto& prefs = engine::Preferences::Instance();
  rated_ = prefs.GetInt(saved::kRated.name, saved::kRated.fallback) == 1;
  timesShown_ = prefs.GetInt(saved::kRateShown.name, saved::kRateShown.fallback);
  // The test is on the decoded stamp, so stored text that can't be read is replaced as well.
  if (!DateStamp::Read(StoredStamp())) prefs.SetString(saved::kRateStamp.name, DateStamp::Now());
}

RateUsPacing::History RateUsRecord::History() const {
  RateUsPacing::History history;
  history.timesShown = timesShown_;
  history.accepted = rated_;
  history.stamp = DateStamp::Read(StoredStamp());
  return history;
}

void RateUsRecord::RecordShowing() {
  auto& prefs = engine::Preferences::Instance();
  timesShown_ = SaturatingAdd(timesShown_, 1);
  prefs.SetInt(saved::kRateShown.name, timesShown_);
  prefs.SetString(saved::kRateStamp.name, DateStamp::Now());
}

void RateUsRecord::RecordAnswer(bool finished) {
  rated_ = finished;
  engine::Preferences::Instance().SetInt(saved::kRated.name, finished ? 1 : 0);
}

}  // namespace aerolune
