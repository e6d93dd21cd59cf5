// ServiceSlot<T>: the one form of a replaceable platform service (clock,
// preference store, HTTPS client, URL opener, screen sleep): made on first use
// by its default maker, replaced by SetInstance (tests, other platforms).
// Relies on the standard library only.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <typename T>
class ServiceSlot {
 public:
  // The current service; `makeDefault` builds one when none is set.
  template <typename MakeDefault>
  T& Get(MakeDefault&& makeDefault) {
    std::lock_guard lock(mutex_);
    if (!service_) service_ = makeDefault();
    return *service_;
  }
  // Replaces the service; null makes the next Get build the default again.
  void Set(std::unique_ptr<T> service) {
    std::lock_guard lock(mutex_);
    service_ = std::move(service);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<T> service_;
};

}  // namespace engine
