// ServiceSlot<T>: the one form of a replaceable platform service (clock,
// preference store, HTTPS client, URL opener, screen sleep): made on first use
// by its default maker, replaced by SetInstance (tests, other platforms). Set
// and read on the main thread only, so it takes no lock. Relies on the standard library only.
#pragma once

#include <memory>
#include <utility>

namespace engine {

template <typename T>
class ServiceSlot {
 public:
  // The current service; `makeDefault` builds one when none is set.
  template <typename MakeDefault>
  T& Get(MakeDefault&& makeDefault) {
    if (!service_) service_ = makeDefault();
    return *service_;
  }
  // Replaces the service; null makes the next Get build the default again.
  void Set(std::unique_ptr<T> service) { service_ = std::move(service); }
  // Hands the service set over to the caller (null when none is set); the slot is left empty.
  std::unique_ptr<T> Take() { return std::move(service_); }

 private:
  std::unique_ptr<T> service_;
};

}  // namespace engine
