// CustomizeController: build of tabs, pages and items; choosing, buying, earning
// gems; the preview's slide. Relies on GameManager (catalog, bank, preview body),
// UIManager's confirmation dialog, SendMsgAndroidUtil, UISound and engine::Random.
#include "ui/CustomizeController.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "rules/Skin.h"
#include "rules/Trail.h"
#include "services/SendMsgAndroidUtil.h"
#include "ui/ChildComponent.h"
#include "ui/UIManager.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

// The unlocked look: the icon takes the room the hidden price leaves.
void ShowAsUnlocked(engine::GameObject& item) {
  // Run this once per item: the icon's offset and size are added to what it has, so a second call
  // would shift and enlarge it again. AddItem calls it for items already owned, PurchaseConfirmed
  // for those just bought.
  if (engine::Transform* info = item.transform().Find("Info")) info->gameObject().SetActive(false);
  if (auto* icon = ChildComponent<engine::Image>(item, "Icon")) {
    icon->color = engine::Color::White();
    if (engine::RectTransform* rect = icon->rectTransform()) {
      rect->anchoredPosition.y += CustomizeController::kIconDrop;  // UI y grows downwards
      rect->sizeDelta += glm::vec2(CustomizeController::kIconGrow);
    }
  }
}

void Colour(engine::GameObject& tab, const engine::Color& c) {
  if (auto* image = tab.GetComponent<engine::Image>()) image->color = c;
  if (auto* label = tab.GetComponentInChildren<engine::Text>(true)) label->color = c;
}

// Draws 0 to 3, both ends included like every draw of the game: the first of
// the two sounds for 0 or 1, the second for 2 or 3.
bool SecondSound() {
  return engine::Random::Shared().Range(0, 3) >= 2;
}

}  // namespace

void CustomizeController::Describe(engine::Fields<CustomizeController>& f) {
  f.ref("tabsParent", &CustomizeController::tabsParent)
      .ref("tabTemplate", &CustomizeController::tabTemplate)
      .ref("tabGroupParent", &CustomizeController::tabGroupParent)
      .ref("tabItemTemplate", &CustomizeController::tabItemTemplate);
}

void CustomizeController::Awake() {
  // The screen's own exit first, so another screen's "Exit" can never answer for it.
  engine::Transform* own = transform().Find("Exit");
  engine::GameObject* exitObject = own ? &own->gameObject() : scene().Find("Exit");
  // Without an exit button exit_ stays empty, and SetOnExitClick then does nothing.
  if (exitObject) exit_ = exitObject->GetComponent<engine::Button>();

  if (auto* earn = ChildComponent<engine::Button>(gameObject(), "Tabs/EarnGems")) {
    earn->onClick.AddListener([] {
      // The gems are added in the callback, not by the press itself. The game manager is looked up
      // again there because it may have changed or gone in the meantime.
      SendMsgAndroidUtil::ClickWatchAdBtn(kRewardType, [] {
        if (GameManager::instance) GameManager::instance->AddToBank(kRewardGems);
      });
    });
  }
}

// The order matters: pages come before the items that go into them, the templates are destroyed
// only after the last copy, and a tab is selected once all pages exist. A template missing from
// the scene leaves out its part of the screen.
void CustomizeController::Start() {
  GameManager* gm = GameManager::instance.Get();
  engine::Ref<engine::GameObject> firstTab;
  for (const std::string& kind : allCustomizations_) {
    if (tabTemplate && tabsParent) {
      engine::GameObject& tab = scene().Instantiate(*tabTemplate, &tabsParent->transform());
      tab.SetName(kind);
      tab.SetActive(true);
      if (auto* label = tab.GetComponentInChildren<engine::Text>(true)) label->text = kind;
      if (!firstTab) firstTab = &tab;
      // The listener keeps a Ref rather than a plain reference, so a press after the tab is
      // destroyed is ignored.
      engine::Ref<engine::GameObject> tabRef = &tab;
      if (auto* button = tab.GetComponent<engine::Button>())
        button->onClick.AddListener([this, kind, tabRef] {
          if (tabRef) SelectTab(kind, *tabRef);
        });
    }
    if (tabGroupParent) {
      engine::GameObject& page = scene().Instantiate(*tabGroupParent, &transform());
      page.SetName("Page " + kind);
      page.SetActive(true);
      engine::Transform* content = page.transform().Find("Content");
      tabGroups[kind] = content ? &content->gameObject() : &page;
      // Second to last place, so that one child stays behind the page in the order: with 5
      // children, the page gets index 3 and index 4 is left to another.
      page.transform().SetSiblingIndex(transform().childCount() - 2);
    }
  }
  // One slot per kind, sized before AddItem writes to it: 0 holds the marker of the chosen body, 1
  // that of the trail.
  selected.assign(allCustomizations_.size(), engine::Ref<engine::Image>());

  if (gm && tabItemTemplate) {
    for (size_t i = 0; i < gm->customBodies.size(); ++i) {
      const auto& body = gm->customBodies[i];
      // Ownership is looked up by ID, while the item in use is known by its position in the
      // catalog.
      AddItem(0, body, unlockedCustomization(gm->unlockedBodies, body->ID),
              static_cast<int>(i) == gm->customBody);
    }
    for (size_t i = 0; i < gm->customTrails.size(); ++i) {
      const auto& trail = gm->customTrails[i];
      AddItem(1, trail, unlockedCustomization(gm->unlockedTrails, trail->ID),
              static_cast<int>(i) == gm->customTrail);
    }
  }

  for (auto* tmpl : {tabTemplate.Get(), tabGroupParent.Get(), tabItemTemplate.Get()})
    if (tmpl) scene().Destroy(*tmpl);

  // This goes the same way as a press, so the button sound is heard here too unless muted.
  if (firstTab) SelectTab(allCustomizations_.front(), *firstTab);
  if (selectedTab) StartRoutine("TransitionTabs", TransitionTabs());
  if (engine::Transform* earn = transform().Find("Tabs/EarnGems")) earn->SetAsLastSibling();
}

// The kind indexes both allCustomizations_ and selected. An owned item's press equips it through
// Purchased, a locked one's press goes to OnSelect, which may offer it for sale. Call it only
// while tabItemTemplate exists, which Start ends once the lists are built.
void CustomizeController::AddItem(size_t kind, std::shared_ptr<IPurchaseable> item, bool unlocked,
                                  bool chosen) {
  engine::GameObject* content = tabGroups[allCustomizations_[kind]].Get();
  if (!content) return;
  engine::GameObject& made = scene().Instantiate(*tabItemTemplate, &content->transform());
  made.SetActive(true);
  if (auto* icon = ChildComponent<engine::Image>(made, "Icon")) icon->sprite = item->GetIcon();
  // Items show no name; a trail's label keeps one space. (Built from a count, not assigned
  // from a literal: g++ 12 at -O3 reports a false -Wrestrict overlap in that assignment.)
  if (auto* name = ChildComponent<engine::Text>(made, "Name"))
    name->text = std::string(kind == 0 ? 0 : 1, ' ');
  engine::Ref<engine::Image> select = ChildComponent<engine::Image>(made, "Selected");
  auto* button = made.GetComponent<engine::Button>();
  if (unlocked) {
    if (button)
      button->onClick.AddListener([this, select, item] {
        if (select) Purchased(*select, item, false);
      });
    ShowAsUnlocked(made);
    // The item in use is marked directly rather than through Purchased, so building the screen
    // neither plays a sound nor changes the equipment. A locked item is not marked, even when
    // chosen is true.
    if (chosen && select) {
      selected[kind] = select;
      select->color = kChosen;
    }
  } else {
    if (button)
      button->onClick.AddListener([this, select, item] {
        if (select) OnSelect(*select, item);
      });
    if (auto* price = ChildComponent<engine::Text>(made, "Info/Price"))
      price->text = std::to_string(item->GetPrice());
    if (auto* icon = ChildComponent<engine::Image>(made, "Icon")) icon->color = kLockedIcon;
  }
  made.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

bool CustomizeController::unlockedCustomization(const std::vector<std::string>& array,
                                                const std::string& ID) {
  for (const std::string& entry : array)
    if (entry == ID) return true;
  return false;
}

// The old tab is released before the new one is locked, so selecting the same tab twice still
// leaves it locked. The selected tab's button cannot be pressed until another tab takes its place.
void CustomizeController::SelectTab(const std::string& selectedCustomize, engine::GameObject& tab) {
  if (!UISound::Muted()) UISound::GeneralButton();
  if (selectedTab) {
    if (auto* button = selectedTab->GetComponent<engine::Button>()) button->interactable = true;
    Colour(*selectedTab, kDeselected);
  }
  selectedTab = &tab;
  if (auto* button = tab.GetComponent<engine::Button>()) button->interactable = false;
  Colour(tab, kChosen);
  for (const std::string& kind : allCustomizations_) {
    engine::GameObject* content = tabGroups[kind].Get();
    engine::Transform* page = content ? content->transform().parent() : nullptr;
    if (page) page->gameObject().SetActive(kind == selectedCustomize);
  }
}

// The preview body's parent comes first, and previewPad serves only while there is no preview
// body. The result can be null, and callers check for it.
engine::Transform* CustomizeController::PreviewPad() const {
  GameManager* gm = GameManager::instance.Get();
  if (gm && gm->previewCopter) return gm->previewCopter->parent();
  return gm ? gm->previewPad.Get() : nullptr;
}

// Slides the preview pad sideways, one step per wait, until the routine is stopped: to offset 0
// for the first tab, to about 1 for the others. locationMoved_ changes by the same amount as the
// pad's x, which lets ResetCopter undo the slide from any point. The limit is tested before the
// step, so the end may be passed by less than one step: with a step of 0.3 the offset would go
// 0.9, then 1.2, and stop.
engine::Routine CustomizeController::TransitionTabs() {
  for (;;) {
    // The pad is looked up on each pass, since the preview body can change between waits.
    if (engine::Transform* pad = PreviewPad(); pad && selectedTab) {
      glm::vec3 at = pad->localPosition();
      if (selectedTab->name() == allCustomizations_.front()) {
        if (locationMoved_ > 0.0f) {
          at.x -= kSlideStep;
          locationMoved_ -= kSlideStep;
        }
      } else if (locationMoved_ < 1.0f) {
        at.x += kSlideStep;
        locationMoved_ += kSlideStep;
      }
      pad->SetLocalPosition(at);
    }
    // The wait stands outside the test so that the loop gives up control even when there is no
    // pad; otherwise it would never return.
    co_await engine::Wait(kSlideWait);
  }
}

void CustomizeController::HideMessage() {
  // The exit handler stops all routines, so the slide needs a new start before tabs can move the
  // preview again.
  if (selectedTab) StartRoutine("TransitionTabs", TransitionTabs());
}

void CustomizeController::SetOnExitClick(Action call) {
  if (!exit_) return;
  // Listeners are added here, not replaced, so a second call makes both actions run. The caller's
  // action comes first, while the preview is still in its shifted place.
  exit_->onClick.AddListener([this, call = std::move(call)] {
    if (call) call();
    StopAllRoutines();
    ResetCopter();
  });
}

// Takes back just the distance slid so far: a pad at x 2.6 with 0.6 moved returns to 2.0. The
// selected tab is kept, so a restarted slide moves out again if that tab is not the first.
void CustomizeController::ResetCopter() {
  if (engine::Transform* pad = PreviewPad()) {
    glm::vec3 at = pad->localPosition();
    at.x -= locationMoved_;
    pad->SetLocalPosition(at);
  }
  locationMoved_ = 0.0f;
}

void CustomizeController::OnSelect(engine::Image& select, std::shared_ptr<IPurchaseable> custom) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !custom) return;
  // Having exactly the price is enough: 50 gems can buy an item for 50, 49 cannot.
  if (gm->gems < custom->GetPrice()) {
    // Drawn before the mute check, so the shared random sequence advances the same with sound on
    // or off.
    const bool second = SecondSound();
    if (!UISound::Muted()) UISound::LackingFunds(second);
    return;
  }
  engine::Ref<engine::Image> marker = &select;
  if (UIManager* ui = engine::RefCast<UIManager>(gm->uiManager).Get()) {
    // Nothing is bought yet. The dialog may outlive the item, so the marker is held as a Ref and
    // confirming does nothing once it is gone.
    ui->loadConfirmationScreen([this, marker, custom] {
      if (marker) PurchaseConfirmed(*marker, custom, false);
    });
    if (Confirmation* dialog = ui->confirmation())
      dialog->ShowItem(custom->GetName(), custom->GetIcon(), custom->GetPrice());
  }
  if (!UISound::Muted()) UISound::GeneralButton();
}

// Turns a locked item into an owned one, then equips it. The marker has to be a direct child of
// the item, because the item is found as its parent.
void CustomizeController::PurchaseConfirmed(engine::Image& select,
                                            std::shared_ptr<IPurchaseable> custom,
                                            bool /*unlock*/) {
  engine::Ref<engine::Image> marker = &select;
  if (engine::Transform* itemT = select.transform().parent()) {
    engine::GameObject& item = itemT->gameObject();
    if (auto* button = item.GetComponent<engine::Button>()) {
      // The buying listener must go before the equipping one is added, or the next press would
      // offer the same item for sale again.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, marker, custom] {
        if (marker) Purchased(*marker, custom, false);
      });
    }
    ShowAsUnlocked(item);
  }
  Purchased(select, std::move(custom), true);
}

// Equips an item, with unlock true when it was just bought and false when it was already owned.
// The flag picks the sound here and is passed on to the game manager with the change.
void CustomizeController::Purchased(engine::Image& select, std::shared_ptr<IPurchaseable> custom,
                                    bool unlock) {
  if (unlock) {
    const bool second = SecondSound();
    if (!UISound::Muted()) UISound::Unlock(second);
  } else if (!UISound::Muted()) {
    UISound::GeneralButton();
  }
  GameManager* gm = GameManager::instance.Get();
  if (!custom) return;
  const bool body = custom->GetCType() == CustomizationType::Skin;
  // Has to happen before the reference below is taken, since resizing can move the elements.
  if (selected.size() < allCustomizations_.size()) selected.resize(allCustomizations_.size());
  engine::Ref<engine::Image>& marker = selected[body ? 0 : 1];
  // Pressing the item already in use ends here, after its sound, and the game manager is not told
  // again.
  if (marker.Get() == &select) return;
  if (marker) marker->color = kDeselected;
  marker = &select;
  select.color = body ? kChosen : kChosenTrail;
  if (!gm) return;
  if (body) {
    // The cast guards against an item whose reported type does not match its class; such an item
    // is marked but not equipped.
    if (auto* skin = dynamic_cast<Skin*>(custom.get())) gm->ChangeBody(*skin, unlock);
  } else if (auto* trail = dynamic_cast<Trail*>(custom.get())) {
    gm->ChangeTrail(*trail, unlock);
  }
}

}  // namespace aerolune
