// Timed routines: scheduling, waits and stopping.
// Relies on Time (scaled and unscaled frame durations, frame count) and the log.
#include "engine/core/Routine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Common start of the timed, predicate and next-frame waits. The state pointer is set by
// RoutineScheduler::Add, and the frame noted here keeps Ready from ending the wait in the frame it
// began.
void BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineState* s = h.promise().state;
  assert(s && "a routine must be started with StartRoutine before it can wait");
  s->wait = kind;
  s->waitFrame = Time::frameCount();
  s->waitElapsed = 0.0f;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Seconds);
  h.promise().state->waitSeconds = seconds;
}

void WaitUnscaled::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::UnscaledSeconds);
  h.promise().state->waitSeconds = seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Until);
  h.promise().state->until = std::move(predicate);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::NextFrame);
}

// Awaiting a routine runs it as a child under the same scheduler. Returning false resumes the
// parent at once, true leaves it suspended until Ready sees the child finished. A child that fails
// is logged and finished by Resume, so the parent carries on without receiving the exception.
bool Routine::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  assert(ps && "a routine must be started with StartRoutine before it can wait");
  RoutineScheduler& sched = *ps->scheduler;
  // The child takes over the parent's owner and name, so stopping by name, component or object
  // reaches both. Release passes the coroutine frame to the scheduler, which destroys it in
  // Finish.
  RoutineState& child = sched.Add(ps->owner, ps->ownerObject, ps->name, Release());
  uint64_t childId = child.id;
  sched.Resume(child);
  RoutineState* c = sched.Find(childId);
  if (!c || c->finished) return false;  // finished in its first step: carry on at once
  ps->wait = WaitKind::Child;
  ps->waitFrame = Time::frameCount();
  ps->child = childId;
  return true;
}

RoutineScheduler::RoutineScheduler() {
  routines_.reserve(kSpareStates);
  // Compact never fills spare_ beyond this size, so returning states to it does not allocate.
  spare_.reserve(kSpareStates);
  // A game keeps a handful of routines going; their states are made before play.
  for (int i = 0; i < 16; ++i) spare_.push_back(std::make_unique<RoutineState>());
}

// A coroutine handle does not free its frame by itself, so frames still waiting are destroyed
// here.
RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

RoutineState& RoutineScheduler::Add(ObjectId owner, ObjectId ownerObject, std::string name,
                                    Routine::Handle h) {
  std::unique_ptr<RoutineState> s;
  if (spare_.empty()) {
    s = std::make_unique<RoutineState>();
  } else {
    s = std::move(spare_.back());
    spare_.pop_back();
    *s = RoutineState{};
  }
  // A recycled state gets a new id, so a handle kept from its former routine does not match the
  // new one.
  s->id = nextId_++;
  s->scheduler = this;
  s->name = std::move(name);
  s->owner = owner;
  s->ownerObject = ownerObject;
  s->handle = h;
  // Must be in place before the first resume, because the waits reach their state through the
  // promise.
  h.promise().state = s.get();
  routines_.push_back(std::move(s));
  return *routines_.back();
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  RoutineState& s = Add(owner.id(), owner.gameObject().id(), std::move(name), h);
  // Taken before the first step, which runs right here: a routine that ends in it may have its
  // state recycled or freed by Compact, and s must not be read after that.
  RoutineHandle handle{s.id};
  // While depth_ is above zero, some call is still using entries of routines_, so Compact is put
  // off until the outermost one ends.
  ++depth_;
  Resume(s);
  --depth_;
  if (depth_ == 0) Compact();
  return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  // Tells StopState that the frame is executing and must not be destroyed yet.
  s.running = true;
  s.handle.resume();
  // The routine may have started others, which can move the vector but not the states.
  s.running = false;
  // Read before Finish, which destroys the frame and the promise with it.
  if (auto error = s.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Errorf("Routine '{}' failed: {}", s.name, e.what());
    } catch (...) {
      Log::Errorf("Routine '{}' failed", s.name);
    }
    Finish(s);
    return;
  }
  // A stop asked for while the routine was running takes effect here, now that it is suspended.
  if (s.stopped || s.handle.done()) Finish(s);
}

bool RoutineScheduler::Ready(RoutineState& s) {
  // A wait begun in frame 100 is first examined in frame 101, so the frame that began it adds no
  // time.
  if (Time::frameCount() <= s.waitFrame) return false;
  switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // With 0.02 s frames, a wait of 0.05 s adds up to 0.02, 0.04 and 0.06 and ends on the third
      // frame after it began.
      s.waitElapsed += Time::deltaTime();
      return s.waitElapsed >= s.waitSeconds;
    case WaitKind::UnscaledSeconds:
      s.waitElapsed += Time::unscaledDeltaTime();
      return s.waitElapsed >= s.waitSeconds;
    case WaitKind::Until:
      // An empty predicate is never ready; such a routine waits until it is stopped.
      return s.until && s.until();
    case WaitKind::Child: {
      RoutineState* c = Find(s.child);
      return !c || c->finished;
    }
  }
  return false;
}

void RoutineScheduler::Tick() {
  ++depth_;
  // Routines started during this pass began their wait this frame and are not due.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    if (s.finished || s.running) continue;
    // The owner is gone, so the routine is ended without being resumed and its code cannot touch
    // the dead component.
    if (!ObjectRegistry::Find(s.owner)) {
      Finish(s);
      continue;
    }
    if (Ready(s)) Resume(s);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  // Set before the frame is destroyed, so that a local's destructor calling back into the
  // scheduler finds the routine already finished. The entry itself stays in routines_ until
  // Compact.
  s.finished = true;
  s.until = nullptr;
  if (s.handle) {
    // Destroying the frame destroys the routine's locals now, not at some later sweep.
    auto h = std::exchange(s.handle, {});
    h.destroy();
  }
}

void RoutineScheduler::StopState(RoutineState& s) {
  if (s.finished) return;
  if (s.running) {
    s.stopped = true;  // it is on the stack: destroy it once it suspends
    return;
  }
  Finish(s);
}

RoutineState* RoutineScheduler::Find(uint64_t id) const {
  for (auto& s : routines_)
    if (s->id == id) return s.get();
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineState* s = Find(handle.id)) StopState(*s);
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopByName(ObjectId owner, const std::string& name) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (s.owner == owner && s.name == name) StopState(s);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == owner) StopState(*routines_[i]);
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAllOnObject(ObjectId object) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->ownerObject == object) StopState(*routines_[i]);
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < routines_.size(); ++i) StopState(*routines_[i]);
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  RoutineState* s = Find(handle.id);
  // A finished routine can still be in the list until the next Compact, so finding it is not
  // enough.
  return s && !s->finished;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Compact() {
  // In start order, in place; finished states are kept for the next routines rather than freed.
  size_t kept = 0;
  // With A running, B finished and C running, A stays at 0, C moves to 1 and B goes to the spares.
  // Once the spares are full, further finished states are freed as they are overwritten or cut off
  // by the resize.
  for (auto& s : routines_) {
    if (!s->finished)
      routines_[kept++] = std::move(s);
    else if (spare_.size() < kSpareStates)
      spare_.push_back(std::move(s));
  }
  routines_.resize(kept);
}

}  // namespace engine
