// The desktop stand-in for the Android helper: it notes the screen moments in
// the log and keeps reward requests until something serves them.
// Relies on the engine log and the scene's message-by-name mechanism.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/android/AndroidHelper.h"

namespace engine {

class DesktopAndroidHelper : public AndroidHelper {
 public:
  void invoke(const std::string& message) override;

  // Whoever can serve rewards (the local ad network) installs this; it gets the
  // reward key and a callback that answers the game with that key.
  using RewardServer = std::function<void(const std::string& key, std::function<void()> answer)>;
  static void SetRewardServer(RewardServer server);

  // Answers a request the way the helper does on a phone: a call of
  // "GetAndroidMsg" on the object "Util" with the key that was sent.
  static void Answer(const std::string& key);
};

}  // namespace engine
