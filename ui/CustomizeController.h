// CustomizeController: the shop screen: a tab per kind of item, a page of item
// buttons per tab, the chosen-item markers, purchases through the confirmation
// dialog, the earn-gems button and the preview's slide towards the trail.
// Relies on View, GameManager's catalog, UIManager's dialog, the Android bridge and UISound.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rules/IPurchaseable.h"
#include "ui/View.h"

namespace aerolune {

class CustomizeController : public View {
 public:
  using Action = std::function<void()>;

  static constexpr engine::Color kChosen{0.02f, 0.8f, 0.02f, 1.0f};
  // A trail chosen here gets a warmer green than one already chosen at start-up.
  static constexpr engine::Color kChosenTrail{0.2f, 0.8f, 0.02f, 1.0f};
  static constexpr engine::Color kDeselected{0.43f, 0.46f, 0.4f, 1.0f};
  // Dimmed, yet opaque: a see-through icon sinks into the dark card and reads as empty.
  static constexpr engine::Color kLockedIcon{0.7f, 0.7f, 0.7f, 1.0f};
  static constexpr const char* kRewardType = "AddBuck";
  static constexpr int kRewardGems = 10;
  // The preview moves this far per step, one step per wait, up to 1 unit.
  static constexpr float kSlideStep = 0.05f;
  static constexpr float kSlideWait = 0.025f;
  // An unlocked item's icon sits lower and larger, in the room its price leaves.
  static constexpr float kIconDrop = 18.0f;
  static constexpr float kIconGrow = 25.0f;

  // Authored in the template.
  engine::Ref<engine::GameObject> tabsParent;
  engine::Ref<engine::GameObject> tabTemplate;
  engine::Ref<engine::GameObject> tabGroupParent;
  engine::Ref<engine::GameObject> tabItemTemplate;

  // Made by the build.
  std::map<std::string, engine::Ref<engine::GameObject>> tabGroups;
  std::vector<engine::Ref<engine::Image>> selected;
  engine::Ref<engine::GameObject> selectedTab;

  void SetOnExitClick(Action call);
  void HideMessage();
  void OnSelect(engine::Image& select, std::shared_ptr<IPurchaseable> custom);
  void PurchaseConfirmed(engine::Image& select, std::shared_ptr<IPurchaseable> custom, bool unlock);
  void Purchased(engine::Image& select, std::shared_ptr<IPurchaseable> custom, bool unlock);

  float locationMoved() const { return locationMoved_; }
  engine::Button* exitButton() const { return exit_.Get(); }

  void Awake() override;
  void Start() override;

  static void Describe(engine::Fields<CustomizeController>& f);

 private:
  void SelectTab(const std::string& selectedCustomize, engine::GameObject& tab);
  void ResetCopter();
  static bool unlockedCustomization(const std::vector<std::string>& array, const std::string& ID);
  engine::Routine TransitionTabs();
  void AddItem(size_t kind, std::shared_ptr<IPurchaseable> item, bool unlocked, bool chosen);
  engine::Transform* PreviewPad() const;

  engine::Ref<engine::Button> exit_;
  float locationMoved_ = 0.0f;
  std::vector<std::string> allCustomizations_{"BODY", "TRAIL"};
};

}  // namespace aerolune
