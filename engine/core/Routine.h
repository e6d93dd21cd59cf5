// Timed routines: C++20 coroutines owned by a component and resumed by the
// frame loop after their waits end. Relies on Time for scaled game time.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineFrames.h"

namespace engine {

class Component;
struct RoutineState;

// The return type of a routine member function. It owns the coroutine until
// StartRoutine takes it; a routine that is never started is simply discarded.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFrames::Release(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child and resumes once it has finished.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names one started routine, for StopRoutine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind { None, Seconds, UnscaledSeconds, Until, NextFrame, Child };

class RoutineScheduler;

struct RoutineState {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  std::string name;
  ObjectId owner;        // the component
  ObjectId ownerObject;  // its game object
  Routine::Handle handle;

  WaitKind wait = WaitKind::None;
  int waitFrame = 0;      // frame on which the wait began; it never ends on that frame
  float waitSeconds = 0;  // how long to wait
  float waitElapsed = 0;  // accumulated frame durations since the wait began
  std::function<bool()> until;
  uint64_t child = 0;

  bool running = false;  // inside a resume: stopping must wait until it suspends
  bool stopped = false;
  bool finished = false;
};

// Waits; each ends on the first frame on which its condition holds, never on
// the frame it began, so a loop with a sub-frame wait advances once per frame.
struct Wait {
  explicit Wait(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Like Wait, on the unscaled clock: keeps going while the time scale is 0.
struct WaitUnscaled {
  explicit WaitUnscaled(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs the routines of one scene in start order.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the first step at once, up to the first co_await.
  RoutineHandle Start(Component& owner, std::string name, Routine routine);
  // Resumes every routine whose wait has ended.
  void Tick();

  void Stop(RoutineHandle handle);
  void StopByName(ObjectId owner, const std::string& name);
  void StopAllOf(ObjectId owner);
  void StopAllOnObject(ObjectId object);
  void StopEverything();

  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

 private:
  friend class Routine;
  RoutineState* Find(uint64_t id) const;
  RoutineState& Add(ObjectId owner, ObjectId ownerObject, std::string name, Routine::Handle h);
  void Resume(RoutineState& s);
  void StopState(RoutineState& s);
  void Finish(RoutineState& s);
  bool Ready(RoutineState& s);
  void Compact();

  std::vector<std::unique_ptr<RoutineState>> routines_;
  static constexpr size_t kSpareStates = 64;
  std::vector<std::unique_ptr<RoutineState>> spare_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Tick/Start, so removal waits for the outermost
};

}  // namespace engine
