// A scoped connection ends its listener's subscription when it goes, whichever
// of it and its signal goes first, and a copied signal keeps its own listeners.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Signal.h"

namespace {

using engine::ScopedConnection;
using engine::Signal;

TEST(SignalTest, AScopedConnectionListensUntilItGoes) {
  Signal<int> signal;
  std::vector<int> heard;
  {
    ScopedConnection c = signal.Connect([&](int v) { heard.push_back(v); });
    signal.Emit(1);
    ScopedConnection moved = std::move(c);  // the subscription moves with it
    EXPECT_FALSE(c.connected());
    signal.Emit(2);
  }
  signal.Emit(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(signal.listenerCount(), 0u);

  ScopedConnection early = signal.Connect([&](int v) { heard.push_back(v * 10); });
  early.Disconnect();
  early.Disconnect();  // twice is harmless
  signal.Emit(4);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST(SignalTest, AConnectionOutlivingItsSignalEndsQuietly) {
  ScopedConnection c;
  {
    auto signal = std::make_unique<Signal<>>();
    c = signal->Connect([] {});
    EXPECT_EQ(signal->listenerCount(), 1u);
  }
  c.Disconnect();  // the signal is gone: nothing to touch
  EXPECT_FALSE(c.connected());
}

TEST(SignalTest, ACopyHasItsOwnListenersAndConnectionsStayWithTheOriginal) {
  Signal<int> original;
  int heard = 0;
  ScopedConnection c = original.Connect([&](int v) { heard += v; });
  Signal<int> copy = original;
  c.Disconnect();
  original.Emit(1);
  copy.Emit(100);  // the copy took the listener under its own id
  EXPECT_EQ(heard, 100);
  EXPECT_EQ(original.listenerCount(), 0u);
  EXPECT_EQ(copy.listenerCount(), 1u);
}

// Connections handed out before an assignment must not remove the listener that took their id.
TEST(SignalTest, AnAssignedSignalKeepsWhatItWasGiven) {
  Signal<int> target;
  int old = 0, given = 0;
  ScopedConnection before = target.Connect([&](int v) { old += v; });
  Signal<int> source;
  source.Subscribe([&](int v) { given += v; });
  target = source;
  before.Disconnect();
  target.Emit(1);
  EXPECT_EQ(given, 1);
  EXPECT_EQ(old, 0);
}

// A listener whose owner goes during an emit is not called after it has gone.
TEST(SignalTest, AListenerRemovedDuringAnEmitIsNotCalled) {
  Signal<> signal;
  std::unique_ptr<ScopedConnection> second;
  int secondCalls = 0;
  ScopedConnection first = signal.Connect([&] { second.reset(); });
  second = std::make_unique<ScopedConnection>(signal.Connect([&] { ++secondCalls; }));
  signal.Emit();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(signal.listenerCount(), 1u);
}

}  // namespace
