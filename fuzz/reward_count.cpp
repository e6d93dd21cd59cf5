// Fuzz target: the count at the end of a custom-reward message from the Android helper.
// Relies on SendMsgAndroidUtil. Checks that only whole counts of at least 1 are paid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "services/SendMsgAndroidUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int paid = 0;
  static const bool ready = [] {
    engine::Log::ClearSinks();  // refused counts are logged
    aerolune::SendMsgAndroidUtil::custRewardAct = [](int count) { paid = count; };
    return true;
  }();
  (void)ready;
  paid = 0;
  aerolune::SendMsgAndroidUtil::CustomReward(
      std::string(reinterpret_cast<const char*>(data), size));
  if (paid != 0 && paid < 1) __builtin_trap();
  return 0;
}
