// Signal: listeners added by code and removed by the id they were given, or by
// the scoped connection they were given, called in the order added. Emitting
// walks a snapshot, so a listener may add or remove listeners (itself included)
// while it runs. Relies on the standard library.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends its listener's subscription when it goes (or on Disconnect); a signal that went
// first leaves it with nothing to do.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(std::function<void()> disconnect)
      : disconnect_(std::move(disconnect)) {}
  ScopedConnection(ScopedConnection&& other) noexcept
      : disconnect_(std::exchange(other.disconnect_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      disconnect_ = std::exchange(other.disconnect_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() {
    if (auto disconnect = std::exchange(disconnect_, {})) disconnect();
  }
  bool connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts with the same listeners under its own ids; connections stay with the original.
  Signal(const Signal& other) : state_(std::make_shared<State>(*other.state_)) {}
  // Assigned, it takes the other's listeners under a fresh state: connections handed out
  // before point at the old one and can no longer remove a listener that took their id.
  Signal& operator=(const Signal& other) {
    if (this != &other) state_ = std::make_shared<State>(*other.state_);
    return *this;
  }

  int Subscribe(Listener listener) {
    state_->listeners.push_back({state_->nextId, std::move(listener)});
    return state_->nextId++;
  }
  // Subscribes for as long as the returned connection lives.
  [[nodiscard]] ScopedConnection Connect(Listener listener) {
    const int id = Subscribe(std::move(listener));
    return ScopedConnection([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }
  void Unsubscribe(int id) { state_->Remove(id); }
  void Clear() { state_->listeners.clear(); }
  size_t listenerCount() const { return state_->listeners.size(); }

  // Listeners added while it runs wait for the next emit; one removed while it runs (its
  // owner gone) is not called after that.
  void Emit(Args... args) const {
    const std::shared_ptr<State> state = state_;
    const auto snapshot = state->listeners;
    for (const Entry& e : snapshot)
      if (state->Has(e.id)) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  struct State {
    std::vector<Entry> listeners;
    int nextId = 1;
    void Remove(int id) {
      std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    bool Has(int id) const {
      return std::any_of(listeners.begin(), listeners.end(),
                         [id](const Entry& e) { return e.id == id; });
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
