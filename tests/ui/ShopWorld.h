// The headless game opened on the customize screen, with every sound recorded
// and helpers to reach the screen's tabs and item buttons.
// Relies on UiWorld (the real content and scene) and the audio play recorder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/audio/AudioManagerFixture.h"
#include "tests/ui/UiWorld.h"
#include "ui/CustomizeController.h"

namespace aerolune::test {

class ShopWorld : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    if (HasFatalFailure()) return;
    Record();
  }
  // Every sound from now on goes to a fresh recorder (again after a restart).
  void Record() {
    auto backend = std::make_unique<PlayRecorder>();
    rec = backend.get();
    engine::Audio::Open(std::move(backend));
  }
  void TearDown() override {
    UiWorld::TearDown();
    engine::Audio::Close();
  }

  // Opens the screen and lets its build run.
  void OpenShop() {
    Click("Main Menu/Buttons/Customize");
    ASSERT_EQ(Screen(), "Customize Screen");
    shop = dynamic_cast<CustomizeController*>(ui->customize());
    ASSERT_NE(shop, nullptr);
    world->Step(2);
    ASSERT_TRUE(shop->selectedTab);
    rec->plays.clear();
  }

  engine::Transform& Item(const char* kind, int index) {
    return *shop->tabGroups.at(kind)->transform().GetChild(index);
  }
  void Tap(engine::GameObject& o) {
    o.GetComponent<engine::Button>()->onClick.Invoke();
    world->Step(1);
  }
  void Tap(engine::Transform& t) { Tap(t.gameObject()); }
  engine::Image& Marker(const char* kind, int index) {
    return *Item(kind, index).Find("Selected")->gameObject().GetComponent<engine::Image>();
  }
  engine::GameObject& Tab(const char* kind) {
    return shop->tabsParent->transform().Find(kind)->gameObject();
  }
  // The first locked item of a kind (items are in catalog order, cheapest first).
  int FirstLocked(const std::vector<std::string>& unlocked, const auto& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      bool open = false;
      for (const auto& id : unlocked) open = open || id == items[i]->ID;
      if (!open) return static_cast<int>(i);
    }
    return -1;
  }
  std::string Clip(const std::shared_ptr<engine::AudioClip>& clip) const {
    return clip ? clip->name() : std::string();
  }
  std::vector<std::string> Sounds() const { return rec->Names(); }

  PlayRecorder* rec = nullptr;
  CustomizeController* shop = nullptr;
};

}  // namespace aerolune::test
