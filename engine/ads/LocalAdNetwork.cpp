// The local ad network: fills, expiries, the ad on screen and its overlay, the event queue.
// Relies on Scene::Main() for the driver and the overlay, Time's unscaled clock, the UI
// toolkit, Settings and the engine log.
#include "engine/ads/LocalAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A due time no clock reaches; Tick compares against it with >=, so an ad given this never
// expires.
constexpr float kNever = std::numeric_limits<float>::infinity();
// Above every screen of the game, so the ad takes every tap while it shows.
constexpr int kOverlayOrder = 30000;
constexpr const char* kDriverName = "Local Ad Network";
constexpr const char* kOverlayName = "Ad Overlay";

// Ticks the network once a frame; the network itself is not a component because the SDK
// outlives scenes.
class LocalAdNetworkDriver : public Behaviour {
 public:
  // Looks the network up each frame instead of keeping a pointer, so nothing is ticked while
  // another kind of SDK is installed. The unscaled clock keeps fills and countdowns running when
  // the game's time is slowed or stopped.
  void Update() override {
    if (LocalAdNetwork* network = LocalAdNetwork::Current()) network->Tick(Time::unscaledTime());
  }
};

// Turns a setting into a usable duration or share: negative values, NaN and infinity all become 0.
float NonNegative(double value) {
  return std::isfinite(value) && value > 0.0 ? static_cast<float>(value) : 0.0f;
}

// Adds the RectTransform and sets it in one go. Anchor y 0 is the top of the parent and 1 the
// bottom, so the top bar uses positive y offsets and the bottom strip negative ones.
RectTransform& Place(GameObject& go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                     glm::vec2 position, glm::vec2 size) {
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

// The game's own sprites for the round parts when the content has them; plain shapes otherwise.
constexpr const char* kRingSprite = "Textures/UI/ReviveRing";
constexpr const char* kRoundSprite = "Textures/UI/RoundSky";
constexpr const char* kPlaySprite = "Textures/UI/Play";
constexpr const char* kCrossSprite = "Textures/UI/Cross";

// `sprite` null: a plain rectangle.
Image& Paint(GameObject& go, const char* sprite, Color color, bool catchesTaps = false) {
  // A sprite that cannot be loaded leaves just the tinted shape. Decorations keep catchesTaps
  // false so that a tap on them reaches what lies underneath, as with the cross on the close
  // button.
  auto& image = go.AddComponent<Image>();
  if (sprite) image.sprite = Resources::TryLoad<Texture>(sprite);
  image.color = color;
  image.raycastTarget = catchesTaps;
  return image;
}

Localization& L10n() {
  return Localization::Instance();
}

// Centred and white by default; the reference is returned so callers can change the colour or
// alignment afterwards.
Text& Label(GameObject& go, const std::string& text, int size) {
  auto& label = go.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = Color::White();
  return label;
}

}  // namespace

// Each default in Options doubles as the fallback for a missing setting. The failure share is also
// capped at 1, so 1.7 counts as 1 and -0.2 as 0.
LocalAdNetwork::Options LocalAdNetwork::OptionsFromSettings() {
  const Settings& s = Settings::Instance();
  Options o;
  o.latency = NonNegative(s.GetFloat("ads.latency", o.latency));
  o.fillFailure = std::min(1.0f, NonNegative(s.GetFloat("ads.fillFailure", o.fillFailure)));
  o.expiry = NonNegative(s.GetFloat("ads.expiry", o.expiry));
  return o;
}

LocalAdNetwork* LocalAdNetwork::Current() {
  // Null when the installed SDK is of another kind, the silent one included, so callers must
  // check.
  return dynamic_cast<LocalAdNetwork*>(&AdSdk::Instance());
}

// Seeding from the options makes the fill failures repeat in the same order for the same seed and
// the same requests.
LocalAdNetwork::LocalAdNetwork(Options options) : options_(options), random_(options.seed) {}

// The overlay and driver belong to the scene, not to this object, so they are removed by hand;
// otherwise an ad would stay on screen with nothing left to close it.
LocalAdNetwork::~LocalAdNetwork() {
  Scene* scene = Scene::Main();
  if (!scene) return;
  if (GameObject* o = overlay_.Get()) scene->Destroy(*o);
  if (GameObject* d = driver_.Get()) scene->Destroy(*d);
}

// Called at the start of each request and show, because without a driver nothing calls Tick and no
// queued event goes out. If there is no main scene yet, the next call tries again.
void LocalAdNetwork::EnsureDriver() {
  if (driver_) return;
  if (Scene* scene = Scene::Main()) {
    GameObject& go = scene->CreateObject(kDriverName);
    go.AddComponent<LocalAdNetworkDriver>();
    driver_ = &go;
  }
}

void LocalAdNetwork::InitializeSdk(const SdkConfiguration& configuration) {
  EnsureDriver();
  Log::Infof("Local ad network: initialised for {} mediated network(s)",
             configuration.mediatedNetworks.size());
  // The event fires from a later Tick, when the caller's configuration may be gone, so the lambda
  // keeps its own copy of the id.
  const std::string unit = configuration.adUnitId;
  Queue([this, unit] { events().sdkInitialized.Emit(unit); });
}

void LocalAdNetwork::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnits) {
  // Creates the entry for a new unit; for a known one only the kind changes, and a load under way
  // or a waiting ad is kept.
  for (const std::string& unit : adUnits) units_[unit].kind = Kind::Interstitial;
}

void LocalAdNetwork::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnits) {
  for (const std::string& unit : adUnits) units_[unit].kind = Kind::RewardedVideo;
}

void LocalAdNetwork::RequestInterstitialAd(const std::string& adUnitId, const std::string&,
                                           const std::string&) {
  Request(adUnitId, Kind::Interstitial);
}

void LocalAdNetwork::RequestRewardedVideo(const RewardedVideoRequest& request) {
  Request(request.adUnitId, Kind::RewardedVideo);
}

// Starts a load that Tick finishes. The unit goes from Idle to Loading here, to Loaded or back to
// Idle in Tick, and to Idle again once it is shown or expires.
void LocalAdNetwork::Request(const std::string& adUnitId, Kind kind) {
  EnsureDriver();
  Unit& unit = units_[adUnitId];
  unit.kind = kind;
  // A second request during a load is dropped: the due time stays as it was and one event answers
  // both.
  if (unit.state == State::Loading) return;
  if (unit.state == State::Loaded) {
    // Already filled: say so again rather than fill twice.
    Queue([this, adUnitId, kind] {
      if (kind == Kind::Interstitial)
        events().interstitialLoaded.Emit(adUnitId);
      else
        events().rewardedVideoLoaded.Emit(adUnitId);
    });
    return;
  }
  unit.state = State::Loading;
  // The earliest time of the answer, which comes in the first Tick at or after it. With a latency
  // of 0.5, a request at 10.0 is answered from 10.5 on.
  unit.due = Time::unscaledTime() + options_.latency;
}

// Spends the loaded ad: the unit turns Idle, so one fill pays for one show and the next needs a
// new request. A unit that is unknown, of the other kind or not loaded is left untouched.
bool LocalAdNetwork::TakeLoaded(const std::string& adUnitId, Kind kind) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || it->second.kind != kind || it->second.state != State::Loaded)
    return false;
  it->second.state = State::Idle;
  return true;
}

bool LocalAdNetwork::IsReady(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  // Expiry is noticed only in Tick, so this holds from the fill until a show or the Tick that
  // expires the ad.
  return it != units_.end() && it->second.state == State::Loaded;
}

void LocalAdNetwork::ShowInterstitialAd(const std::string& adUnitId) {
  EnsureDriver();
  // The SDK has no event for an interstitial that cannot show; it only says so in its log.
  if (show_) {
    // Tested before TakeLoaded, so a refused show does not use up the loaded ad.
    Log::Infof("Local ad network: an ad is already on screen; interstitial {} not shown", adUnitId);
    return;
  }
  if (!TakeLoaded(adUnitId, Kind::Interstitial)) {
    Log::Infof("Local ad network: no interstitial loaded for ad unit {}", adUnitId);
    return;
  }
  StartShow({Showing::Interstitial, adUnitId, Time::unscaledTime(), {}});
  Queue([this, adUnitId] { events().interstitialShown.Emit(adUnitId); });
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& adUnitId,
                                       const std::optional<std::string>&) {
  EnsureDriver();
  if (show_) {
    // Failures are queued as well, so a listener is not called from inside the game's own call to
    // show the video.
    Queue([this, adUnitId] {
      events().rewardedVideoFailedToPlay.Emit(adUnitId, std::string("another ad is on screen"));
    });
    return;
  }
  if (!TakeLoaded(adUnitId, Kind::RewardedVideo)) {
    Queue([this, adUnitId] {
      events().rewardedVideoFailedToPlay.Emit(adUnitId, std::string("no video loaded"));
    });
    return;
  }
  StartShow({Showing::RewardedVideo, adUnitId, Time::unscaledTime(), {}});
  Queue([this, adUnitId] { events().rewardedVideoShown.Emit(adUnitId); });
}

// Only stores the request. The next Tick starts the video, or drops the request without calling
// `answer` if an ad is on screen by then; otherwise `answer` runs once the countdown ends.
void LocalAdNetwork::ServeHelperReward(const std::string& key, std::function<void()> answer) {
  EnsureDriver();
  helperRequests_.emplace_back(key, std::move(answer));
}

// The callers make sure no other ad is showing. The overlay is updated at once with the start
// time, so its first frame has a full countdown instead of empty labels.
void LocalAdNetwork::StartShow(Show show) {
  const Showing kind = show.kind;
  show_ = std::move(show);
  BuildOverlay(kind);
  UpdateOverlay(show_->started);
}

// Frees the screen without raising an event; the caller queues what fits. It resets show_, so
// anything needed from it has to be copied or moved out first.
void LocalAdNetwork::EndShow() {
  show_.reset();
  Scene* scene = Scene::Main();
  if (GameObject* o = overlay_.Get(); o && scene) scene->Destroy(*o);
  overlay_.Reset();
}

// Only interstitials can be closed by hand; videos end by themselves in Tick.
bool LocalAdNetwork::closable() const {
  return show_ && show_->kind == Showing::Interstitial &&
         Time::unscaledTime() - show_->started >= options_.closableAfter;
}

void LocalAdNetwork::CloseClicked() {
  if (!closable()) return;
  // Copied before EndShow, which destroys the show that holds the id.
  const std::string unit = show_->adUnitId;
  EndShow();
  Queue([this, unit] { events().interstitialDismissed.Emit(unit); });
}

// A click leaves the ad on screen and its countdown running. A helper video has no click event, so
// it falls through both cases.
void LocalAdNetwork::AdClicked() {
  if (!show_) return;
  const std::string unit = show_->adUnitId;
  if (show_->kind == Showing::Interstitial)
    Queue([this, unit] { events().interstitialClicked.Emit(unit); });
  else if (show_->kind == Showing::RewardedVideo)
    Queue([this, unit] { events().rewardedVideoClicked.Emit(unit); });
}

// One frame of the network: start helper videos, move each unit on, end a finished video, refresh
// the overlay, then fire the events. Events come last, so a listener that requests or shows an ad
// cannot change units_ or show_ while they are in use above.
void LocalAdNetwork::Tick(float now) {
  // The list is emptied as it is read. If two requests wait, the first takes the screen and the
  // second then finds show_ set and is dropped.
  for (auto& [key, answer] : std::exchange(helperRequests_, {})) {
    if (show_) {
      Log::Infof("Local ad network: an ad is already on screen; {} left unanswered", key);
      continue;
    }
    StartShow({Showing::HelperVideo, key, now, std::move(answer)});
  }

  for (auto& [id, unit] : units_) {
    const std::string adUnitId = id;
    const bool interstitial = unit.kind == Kind::Interstitial;
    if (unit.state == State::Loading && now >= unit.due) {
      std::uniform_real_distribution<float> draw(0.0f, 1.0f);
      // A share of 0 skips the draw altogether; with 0.25 about one load in four fails.
      if (options_.fillFailure > 0.0f && draw(random_) < options_.fillFailure) {
        // Back to Idle, so the unit accepts a new request; the network does not retry by itself.
        unit.state = State::Idle;
        const AdError error = std::string("no fill");
        Queue([this, adUnitId, interstitial, error] {
          if (interstitial)
            events().interstitialFailed.Emit(adUnitId, error);
          else
            events().rewardedVideoFailed.Emit(adUnitId, error);
        });
        continue;
      }
      unit.state = State::Loaded;
      // The same field now holds the expiry time: filled at 42 with an expiry of 10, the ad lapses
      // at 52. An expiry of 0 means it is kept until shown.
      unit.due = options_.expiry > 0.0f ? now + options_.expiry : kNever;
      Queue([this, adUnitId, interstitial] {
        if (interstitial)
          events().interstitialLoaded.Emit(adUnitId);
        else
          events().rewardedVideoLoaded.Emit(adUnitId);
      });
    } else if (unit.state == State::Loaded && now >= unit.due) {
      // A lapsed ad is not loaded again by itself; whoever hears the event has to request another.
      unit.state = State::Idle;
      Queue([this, adUnitId, interstitial] {
        if (interstitial)
          events().interstitialExpired.Emit(adUnitId);
        else
          events().rewardedVideoExpired.Emit(adUnitId);
      });
    }
  }

  // Interstitials are left out because they wait for the player to close them, however long that
  // takes.
  if (show_ && show_->kind != Showing::Interstitial &&
      now - show_->started >= options_.rewardCountdown) {
    // Pays first, then closes: the SDK's order.
    Show done = std::move(*show_);
    // Ended before the events below run, so a listener that shows another ad from them finds the
    // screen free. The show was moved out first because this resets it.
    EndShow();
    if (done.kind == Showing::RewardedVideo) {
      const std::string unit = done.adUnitId;
      Queue([this, unit] { events().rewardedVideoReceivedReward.Emit(unit, "reward", 1.0f); });
      Queue([this, unit] { events().rewardedVideoClosed.Emit(unit); });
    } else if (done.answer) {
      // Queued rather than called here, so the helper's answer runs with the other events once
      // this Tick's own work is done.
      Queue(std::move(done.answer));
    }
  }
  if (show_) UpdateOverlay(now);

  // Events fired now may queue more (a close asks for the next ad); those wait a frame.
  for (auto& event : std::exchange(queued_, {})) event();
}

// Builds the ad's objects under one root, so EndShow removes them by destroying that root. Parts
// that change with time are kept as members and filled in by UpdateOverlay. Without a main scene
// nothing is built.
void LocalAdNetwork::BuildOverlay(Showing kind) {
  Scene* scene = Scene::Main();
  if (!scene) return;
  const bool interstitial = kind == Showing::Interstitial;
  const Color accent =
      interstitial ? Color{0.16f, 0.42f, 0.86f, 1.0f} : Color{0.93f, 0.52f, 0.16f, 1.0f};
  GameObject& root = scene->CreateObject(kOverlayName);
  root.AddComponent<Canvas>().sortingOrder = kOverlayOrder;
  overlay_ = &root;
  auto child = [scene](const char* name, GameObject& parent) -> GameObject& {
    return scene->CreateObject(name, &parent.transform());
  };

  GameObject& backdrop = child("Backdrop", root);
  backdrop.AddComponent<RectTransform>().SetStretch();
  backdrop.AddComponent<Image>().color = Color{0.02f, 0.03f, 0.06f, 1.0f};
  // The handler looks the network up at the time of the tap instead of capturing this, so it does
  // nothing if another kind of SDK has been installed since.
  backdrop.AddComponent<Button>().onClick.AddListener([] {
    if (LocalAdNetwork* n = Current()) n->AdClicked();
  });

  // The creative fills the screen between the top bar and the bottom strip on every shape.
  GameObject& creative = child("Creative", root);
  // Stretched anchors make the size a difference from the parent: 60 off each side and 360 off the
  // height. Moved down by 10, that leaves 190 above and 170 below, clear of the bar and strip,
  // whose parts reach 150 in from their edges.
  Place(creative, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {-120.0f, -360.0f});
  Paint(creative, nullptr, accent, true);
  GameObject& glyph = child("Play", creative);
  Place(glyph, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -30.0f}, {220.0f, 220.0f});
  Paint(glyph, kPlaySprite, Color{1.0f, 1.0f, 1.0f, 0.9f});
  GameObject& title = child("Title", creative);
  Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 140.0f}, {1000.0f, 110.0f});
  Label(title, L10n().Get(interstitial ? "ad.interstitial" : "ad.rewarded"), 84);
  GameObject& sponsor = child("Sponsor", creative);
  Place(sponsor, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 230.0f}, {1000.0f, 70.0f});
  Label(sponsor, L10n().Get("ad.sponsor"), 48).color = Color{1.0f, 1.0f, 1.0f, 0.8f};

  // The top bar: the ad badge on the left, the countdown ring and close button on the right.
  GameObject& badge = child("Badge", root);
  Place(badge, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, {60.0f, 90.0f}, {120.0f, 64.0f});
  Paint(badge, nullptr, Color{1.0f, 0.8f, 0.3f, 1.0f});
  GameObject& badgeText = child("Label", badge);
  badgeText.AddComponent<RectTransform>().SetStretch();
  Label(badgeText, L10n().Get("ad.badge"), 40).color = Color{0.1f, 0.08f, 0.02f, 1.0f};

  GameObject& ring = child("Countdown", root);
  Place(ring, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-110.0f, 90.0f}, {120.0f, 120.0f});
  Paint(ring, kRingSprite, Color{1.0f, 1.0f, 1.0f, 0.25f});
  GameObject& fill = child("Fill", ring);
  fill.AddComponent<RectTransform>().SetStretch();
  Image& fillImage = Paint(fill, kRingSprite, accent);
  // A radial fill from the top lets UpdateOverlay drain the coloured ring over the faint one
  // behind it.
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Radial360;
  fillImage.fillOrigin = FillOrigin::Top;
  countdownRing_ = &fillImage;
  GameObject& seconds = child("Seconds", ring);
  seconds.AddComponent<RectTransform>().SetStretch();
  countdownSeconds_ = &Label(seconds, "", 52);
  // The parent of the fill and the seconds, so hiding it hides the whole countdown.
  countdownRingObject_ = &ring;

  // The bottom strip: what the ad pays or when it closes, and the advertiser's button.
  GameObject& caption = child("Caption", root);
  Place(caption, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {70.0f, -95.0f}, {700.0f, 90.0f});
  countdown_ = &Label(caption, "", 52);
  countdown_->alignment = TextAnchor::MiddleLeft;
  GameObject& action = child("LearnMore", root);
  Place(action, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-60.0f, -95.0f}, {380.0f, 110.0f});
  Paint(action, nullptr, Color{0.96f, 0.97f, 1.0f, 1.0f}, true);
  action.AddComponent<Button>().onClick.AddListener([] {
    if (LocalAdNetwork* n = Current()) n->AdClicked();
  });
  GameObject& actionText = child("Label", action);
  actionText.AddComponent<RectTransform>().SetStretch();
  Label(actionText, L10n().Get("ad.learnMore"), 48).color = accent;

  if (!interstitial) return;
  // Takes the ring's place once the wait is over.
  GameObject& close = child("Close", root);
  // The same anchor, offset and size as the countdown ring; UpdateOverlay shows one or the other.
  Place(close, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-110.0f, 90.0f}, {120.0f, 120.0f});
  Paint(close, kRoundSprite, Color{0.92f, 0.92f, 0.95f, 1.0f}, true);
  auto& button = close.AddComponent<Button>();
  button.onClick.AddListener([] {
    if (LocalAdNetwork* n = Current()) n->CloseClicked();
  });
  close_ = &button;
  GameObject& cross = child("Icon", close);
  Place(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  Paint(cross, kCrossSprite, Color{0.1f, 0.1f, 0.14f, 1.0f});
  // Hidden from the start, so it cannot be tapped before UpdateOverlay finds the wait over.
  close.SetActive(false);
}

// Works everything out from the elapsed time and keeps no state of its own. With a length of 5 and
// 1.2 seconds gone, 3.8 are left: the label reads 4 and the ring is 0.76 full.
void LocalAdNetwork::UpdateOverlay(float now) {
  if (!show_) return;
  const float elapsed = now - show_->started;
  const bool interstitial = show_->kind == Showing::Interstitial;
  const float length = interstitial ? options_.closableAfter : options_.rewardCountdown;
  const float left = std::max(0.0f, length - elapsed);
  const bool waiting = left > 0.0f;
  // Rounded up, so the last part of a second still reads 1 and 0 appears only when the wait is
  // over.
  const int whole = static_cast<int>(std::ceil(left));
  // A length of 0 would divide by zero, so the ring is simply empty then. The references are
  // checked because the overlay may not exist.
  if (Image* ring = countdownRing_.Get()) ring->fillAmount = length > 0.0f ? left / length : 0.0f;
  if (Text* t = countdownSeconds_.Get()) t->text = waiting ? std::to_string(whole) : "";
  // A video keeps its ring to the end, having no close button to put in its place.
  if (GameObject* ring = countdownRingObject_.Get()) ring->SetActive(waiting || !interstitial);
  if (interstitial) {
    if (Button* b = close_.Get()) {
      // Follows the same wait as closable(), which CloseClicked checks again for itself.
      b->interactable = !waiting;
      b->gameObject().SetActive(!waiting);
    }
    if (Text* t = countdown_.Get()) t->text = waiting ? L10n().Plural("ad.closeIn", whole) : "";
    return;
  }
  if (Text* t = countdown_.Get()) t->text = L10n().Plural("ad.rewardIn", whole);
}

}  // namespace engine
