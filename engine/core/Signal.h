// Signal: listeners added by code and removed by the id they were given,
// called in the order added. Emitting walks a snapshot, so a listener may add
// or remove listeners (itself included) while it runs. Relies on the standard library.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int Subscribe(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Emit(Args... args) const {
    const auto snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
