// One queued analytics event: a name and nothing else.
// Relies on nothing; the service hub holds the queue.
#pragma once

#include <string>

namespace aerolune {

struct FirebaseEvent {
  std::string name;
};

}  // namespace aerolune
