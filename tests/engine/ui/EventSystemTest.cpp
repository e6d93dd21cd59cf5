// Taps, clicks, listeners, canvas groups, path lookup and input fields.
// Relies on the UI test scene and the content loader for a button template.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "UITestScene.h"
#include "engine/content/Fields.h"
#include "engine/content/ObjectLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace aerolune::test {
namespace {

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::PointerState;

// Receives messages from template listeners.
class ClickRecorder : public engine::Behaviour {
 public:
  // Arguments in the order the calls came in. The tests compare the whole vector, so a lost,
  // doubled or misdirected call shows up as a difference.
  std::vector<std::string> received;
  void Hit(const std::string& arg) { received.push_back(arg); }
  // Binds the string "Hit" to the method. The JSON in the template test names its listener by that
  // string, so the two spellings must agree.
  static void Describe(engine::Fields<ClickRecorder>& f) { f.message("Hit", &ClickRecorder::Hit); }
};

// A click handler that is not a button.
class Tappable : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick() override { ++clicks; }
};

// Adds one EventSystem to the UI scene. It remembers the pressed handler and the focused field
// from one Process call to the next, so the order of frames within a test matters. GoogleTest
// builds a new fixture for each test, so no press or focus carries over.
class EventTest : public UITest {
 protected:
  // Plays a whole tap as two frames at one point. The first flag is set on the frame the press
  // begins, the second while the pointer is down, and the third on the frame it is let go. A press
  // and a release in separate calls let a test move the pointer or look at the held state in
  // between.
  void Tap(glm::vec2 at) {
    events.Process(scene, PointerState{true, true, false, at});
    events.Process(scene, PointerState{false, false, true, at});
  }
  // Puts a Button on an existing image and counts its clicks. The listener holds the counter by
  // reference, so the counter must still be alive whenever the button can be clicked.
  Button& ButtonOn(engine::Image& image, int& counter) {
    auto& b = image.gameObject().AddComponent<Button>();
    b.onClick.AddListener([&counter] { ++counter; });
    return b;
  }
  EventSystem events;
};

TEST_F(EventTest, TapReachesTopmostCatchingElement) {
  // Box centres an element on its parent with an offset and a size. On the 1920 x 1080 canvas this
  // one spans x 760 to 1160, and the next one x 860 to 1060.
  auto& below = Box("Below", nullptr, {0, 0}, {400, 400});
  auto& above = Box("Above", nullptr, {0, 0}, {200, 200});  // later sibling: drawn above
  auto& label = Box("Label", &above.gameObject(), {0, 0}, {100, 100});
  label.raycastTarget = false;  // a label on top does not take the tap
  Layout();
  const glm::vec2 centre(960, 540);
  EXPECT_EQ(events.Raycast(scene, centre), &above);
  // x is 1110 here: past the right edge of the upper box at 1060, still within the lower one,
  // which ends at 1160.
  EXPECT_EQ(events.Raycast(scene, centre + glm::vec2(150, 0)), &below);  // outside the top one
  EXPECT_EQ(events.Raycast(scene, {5, 5}), nullptr);
  // Reordering siblings reorders the hit.
  above.transform().SetAsFirstSibling();
  // Below is now the later sibling and covers the centre. The label moves down together with its
  // parent.
  Layout();
  EXPECT_EQ(events.Raycast(scene, centre), &below);
}

TEST_F(EventTest, CanvasGroupThatDoesNotBlockRaycastsLetsTapsThrough) {
  int belowClicks = 0, overlayClicks = 0;
  auto& below = Box("Below", nullptr, {0, 0}, {400, 400});
  ButtonOn(below, belowClicks);
  // Same place and size as the box beneath, so nothing but the group's flag can decide which
  // button gets the tap.
  auto& overlay = Box("Overlay", nullptr, {0, 0}, {400, 400});
  ButtonOn(overlay, overlayClicks);
  auto& group = overlay.gameObject().AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  Layout();
  Tap({960, 540});
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(overlayClicks, 0);
  group.blocksRaycasts = true;
  // The same tap now stops at the overlay. The count below stays at 1, which shows that a tap goes
  // to one button and not to all those under the point.
  Layout();
  Tap({960, 540});
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(overlayClicks, 1);
}

// The hit element and the click handler need not be the same object. The raycast returns the icon,
// and FindClickHandler then climbs through its parents until it meets an enabled handler.
TEST_F(EventTest, ClickRisesToNearestHandler) {
  auto& outer = Box("Outer", nullptr, {0, 0}, {600, 600});
  auto& outerHandler = outer.gameObject().AddComponent<Tappable>();
  auto& middle = Box("Middle", &outer.gameObject(), {0, 0}, {400, 400});
  auto& middleHandler = middle.gameObject().AddComponent<Tappable>();
  auto& icon = Box("Icon", &middle.gameObject(), {0, 0}, {100, 100});
  Layout();
  Tap({960, 540});  // lands on the icon, which has no handler
  EXPECT_EQ(events.FindClickHandler(icon), &middleHandler);
  EXPECT_EQ(middleHandler.clicks, 1);
  // The climb ends at the first handler found. Were the click passed on further, the outer count
  // would be 1 as well.
  EXPECT_EQ(outerHandler.clicks, 0);
  // A disabled handler is passed over.
  middleHandler.SetEnabled(false);
  // The icon is hit again, but the climb now goes past the middle box to the outer one, so the
  // click is handed on and not lost.
  Tap({960, 540});
  EXPECT_EQ(middleHandler.clicks, 1);
  EXPECT_EQ(outerHandler.clicks, 1);
}

TEST_F(EventTest, PressAndReleaseMustMeetOnTheSameHandler) {
  int a = 0, b = 0;
  // Centred at x 660 and 200 wide, so A covers x 560 to 760. B is centred at 1260 and covers 1160
  // to 1360.
  ButtonOn(Box("A", nullptr, {-300, 0}, {200, 200}), a);
  ButtonOn(Box("B", nullptr, {300, 0}, {200, 200}), b);
  Layout();
  // Press on A, drag to B while held, release on B. Neither may click: A did not get the release
  // and B did not get the press.
  events.Process(scene, PointerState{true, true, false, {660, 540}});
  events.Process(scene, PointerState{false, true, false, {1260, 540}});
  events.Process(scene, PointerState{false, false, true, {1260, 540}});
  // The sum checks both counters at once, since neither can go below zero.
  EXPECT_EQ(a + b, 0);
  // Pressed in one frame, released two frames later on the same button.
  events.Process(scene, PointerState{true, true, false, {660, 540}});
  events.Process(scene, PointerState{false, true, false, {660, 540}});
  // The release is 10 pixels right and 5 down from the press but still inside A. What has to match
  // is the handler, not the position.
  events.Process(scene, PointerState{false, false, true, {670, 545}});
  EXPECT_EQ(a, 1);
}

TEST_F(EventTest, NonInteractableButtonDoesNotClickAndShowsDisabledTint) {
  int clicks = 0;
  auto& image = Box("Play", nullptr, {0, 0}, {200, 200});
  auto& button = ButtonOn(image, clicks);
  button.interactable = false;
  Layout();
  Tap({960, 540});
  EXPECT_EQ(clicks, 0);
  engine::UIDrawList list;
  // The tint is read after building a draw list, here and below, so the check sees the colour the
  // image is drawn with. The contents of the list itself are not looked at.
  canvas->BuildDrawList(list);
  EXPECT_EQ(image.tint(), button.disabledColor);
  // Nor does an interactable button under a group that forbids interaction.
  button.interactable = true;
  // The button itself is interactable again, so this group is the one thing left that can refuse
  // the click.
  image.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
  Layout();
  Tap({960, 540});
  EXPECT_EQ(clicks, 0);
  // The press tint shows while held.
  image.gameObject().GetComponent<engine::CanvasGroup>()->interactable = true;
  Layout();
  // A press without its release leaves the button held, which is the state the pressed tint
  // belongs to.
  events.Process(scene, PointerState{true, true, false, {960, 540}});
  canvas->BuildDrawList(list);
  EXPECT_EQ(image.tint(), button.pressedColor);
  events.Process(scene, PointerState{false, false, true, {960, 540}});
  canvas->BuildDrawList(list);
  EXPECT_EQ(image.tint(), button.normalColor);
  // This release completes the first accepted click. The two taps refused earlier were not saved
  // up, or the count would be higher.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, RemoveAllListenersKeepsTheTemplatesListeners) {
  // The type must be registered before BuildObjects runs, because the JSON below refers to it by
  // this name.
  engine::RegisterComponent<ClickRecorder>("ClickRecorder");
  const auto doc = nlohmann::json::parse(R"([{
    "name": "Menu",
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Game", "components": [{"type": "ClickRecorder"}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#FF8800"},
        {"type": "Button", "onClick": [{"target": "Menu/Game", "method": "Hit", "argument": "play"}]}
      ]}
    ]}])");
  // The listener's target path starts at the root's own name, "Menu/Game", while Find below starts
  // from the root's children and takes just "Play" or "Game".
  auto roots = engine::BuildObjects(scene, doc, "test.json", "");
  scene.Spawn(*roots.front());
  canvasObject->SetActive(false);  // only the loaded menu
  auto* button = roots.front()->transform().Find("Play")->gameObject().GetComponent<Button>();
  auto* recorder =
      roots.front()->transform().Find("Game")->gameObject().GetComponent<ClickRecorder>();
  ASSERT_NE(button, nullptr);
  int codeClicks = 0;
  button->onClick.AddListener([&] { ++codeClicks; });
  // The loaded menu has a canvas of its own, so all canvases in the scene are laid out and not
  // just the fixture's.
  Canvas::LayoutAll(scene, 1920, 1080);
  // Play has anchors from 0 to 1 and no extra size, so it fills the screen and any point on it
  // would do.
  Tap({100, 100});
  EXPECT_EQ(codeClicks, 1);
  EXPECT_EQ(recorder->received, std::vector<std::string>{"play"});

  // This drops the listener added in code and keeps the one from the JSON. After the next tap
  // codeClicks is still 1, while the recorder has a second "play".
  button->onClick.RemoveAllListeners();
  Tap({100, 100});
  EXPECT_EQ(codeClicks, 1);
  EXPECT_EQ(recorder->received, (std::vector<std::string>{"play", "play"}));

  // A clone of the menu brings the template's listener, aimed at the clone's own target.
  button->onClick.AddListener([&] { ++codeClicks; });
  // Cloned while the original has a code listener again, so the checks below can tell whether that
  // listener came along.
  auto& copy = scene.Instantiate(*roots.front());
  auto* copyButton = copy.transform().Find("Play")->gameObject().GetComponent<Button>();
  auto* copyRecorder = copy.transform().Find("Game")->gameObject().GetComponent<ClickRecorder>();
  // listenerCount leaves out listeners that came from the template: it is 0 here, yet the Invoke
  // below still reaches the clone's recorder.
  EXPECT_EQ(copyButton->onClick.listenerCount(), 0u);
  copyButton->onClick.Invoke();
  // One entry, not three: the clone's recorder did not take over the two the original had already
  // received.
  EXPECT_EQ(copyRecorder->received, std::vector<std::string>{"play"});
  EXPECT_EQ(codeClicks, 1);
}

// A path matches when its names equal the last names of an element's full path, compared name by
// name and not as raw text.
TEST_F(EventTest, ClickPathFindsElementByPathSuffix) {
  int play = 0, autoPlay = 0, settingsPlay = 0;
  // Menu and Settings both stretch over the whole canvas and act as plain parents, which gives two
  // buttons called Play with different full paths.
  auto& menu = Element("Menu", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ButtonOn(Box("Play", &menu.gameObject(), {-400, 0}, {200, 100}), play);
  ButtonOn(Box("AutoPlay", &menu.gameObject(), {0, 0}, {200, 100}), autoPlay);
  auto& settings = Element("Settings", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ButtonOn(Box("Play", &settings.gameObject(), {400, 0}, {200, 100}), settingsPlay);
  Layout();

  EXPECT_EQ(EventSystem::PathOf(
                *menu.transform().Find("Play")->gameObject().GetComponent<engine::RectTransform>()),
            "Canvas/Menu/Play");
  EXPECT_TRUE(events.ClickPath(scene, "Menu/Play"));
  EXPECT_EQ(play, 1);
  EXPECT_EQ(autoPlay, 0);  // "AutoPlay" ends with "Play", but not with the name
  EXPECT_TRUE(events.ClickPath(scene, "Canvas/Settings/Play"));
  EXPECT_EQ(settingsPlay, 1);
  // An inactive element is not found.
  settings.gameObject().SetActive(false);
  Layout();
  EXPECT_TRUE(events.ClickPath(scene, "Play"));
  EXPECT_EQ(play, 2);
  // Capturing has to start before the failing call, since the test looks for the path in what that
  // call logs.
  LogCapture log;
  EXPECT_FALSE(events.ClickPath(scene, "Settings/Play"));
  EXPECT_TRUE(log.Contains("Settings/Play"));
  // With a tap sink the tap goes out as a position instead.
  std::vector<glm::vec2> taps;
  // From here on ClickPath reports where it would tap and leaves the clicking to the sink.
  events.SetTapSink([&](glm::vec2 p) { taps.push_back(p); });
  EXPECT_TRUE(events.ClickPath(scene, "AutoPlay"));
  ASSERT_EQ(taps.size(), 1u);
  // The centre of AutoPlay, which sits at offset 0, 0 and so in the middle of the 1920 x 1080
  // screen.
  EXPECT_NEAR(taps[0].x, 960, 0.01f);
  EXPECT_NEAR(taps[0].y, 540, 0.01f);
  EXPECT_EQ(autoPlay, 0);
}

TEST_F(EventTest, InputFieldFocusTypingFilteringAndEndEdit) {
  auto& box = Box("Age", nullptr, {0, 0}, {400, 80});
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  auto& label = Element("Label", &box.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    .gameObject()
                    .AddComponent<engine::Text>();
  auto& hint = Element("Hint", &box.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                   .gameObject()
                   .AddComponent<engine::Text>();
  field.textComponent = &label;
  field.placeholder = &hint;
  field.contentType = engine::InputContentType::IntegerNumber;
  field.characterLimit = 3;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  // Lies around (960, 840), well clear of the field, which ends at y 580. Tapping it later takes
  // the focus away.
  Box("Elsewhere", nullptr, {0, 300}, {100, 100});
  Layout();

  // The empty pointer state means no press and no release, so these calls carry typing alone.
  events.Process(scene, {}, "12");  // not focused yet: ignored
  EXPECT_EQ(field.text, "");
  Tap({960, 540});
  EXPECT_TRUE(field.focused());
  EXPECT_EQ(events.focusedField(), &field);
  // Traced from an empty field: '-' is taken as the first character, 4 is taken, 'a' and '.' are
  // refused, 5 is taken. One refused character does not discard the rest of the frame.
  events.Process(scene, {}, "-4a.5");  // '-' only first, no letters or points
  EXPECT_EQ(field.text, "-45");
  events.Process(scene, {}, "6");  // the limit is three characters
  EXPECT_EQ(field.text, "-45");
  // The characters are applied in order: "-45" becomes "-4", then "-", then "-7".
  events.Process(scene, {}, "\b\b7");
  EXPECT_EQ(field.text, "-7");
  // The bar is the caret. It is added to the label while the field has focus and is not part of
  // field.text.
  EXPECT_EQ(label.text, "-7|");
  EXPECT_FALSE(hint.enabled());
  // A newline ends editing instead of being typed: the focus goes, the caret leaves the label and
  // onEndEdit gets the final text.
  events.Process(scene, {}, "\n");
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, std::vector<std::string>{"-7"});
  EXPECT_EQ(label.text, "-7");

  // A tap elsewhere also ends editing.
  Tap({960, 540});
  // Empties the field while it keeps its focus. The placeholder needs both conditions, empty text
  // and no focus, before it shows.
  events.Process(scene, {}, "\b\b");
  EXPECT_FALSE(hint.enabled());  // not while focused
  Tap({960, 840});
  EXPECT_FALSE(field.focused());
  EXPECT_TRUE(hint.enabled());
  // End of editing is reported for an empty text too, so listeners must be ready to receive "".
  EXPECT_EQ(ended, (std::vector<std::string>{"-7", ""}));
}

// One frame of typing each, as the app hands them over from the keyboard and input method.
engine::TypingState Typed(std::string_view text) {
  engine::TypingState t;
  t.text = text;
  return t;
}
engine::TypingState Composing(std::string_view text) {
  // The changed flag is set for an empty text as well, so Composing("") tells the field that the
  // composition has gone.
  engine::TypingState t;
  t.composition = text;
  t.compositionChanged = true;
  return t;
}
engine::TypingState Backspace() {
  engine::TypingState t;
  t.backspace = true;
  return t;
}
engine::TypingState Enter() {
  // The key as a flag of its own. A newline inside typed text is a second way to submit, and the
  // table below covers both.
  engine::TypingState t;
  t.submit = true;
  return t;
}
engine::TypingState Escape() {
  engine::TypingState t;
  t.cancel = true;
  return t;
}

TEST_F(EventTest, InputFieldTypingEditingKeysCompositionAndTheLengthCap) {
  auto& box = Box("Name", nullptr, {0, 0}, {400, 80});
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  auto& label = Element("Label", &box.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    .gameObject()
                    .AddComponent<engine::Text>();
  field.textComponent = &label;
  Layout();
  // All three callbacks write to one string, so a comparison checks their order too: "submit:Ace
  // end:Ace " passes only if submit came first.
  std::string log;
  field.onSubmit.AddListener([&](const std::string& t) { log += "submit:" + t + " "; });
  field.onEndEdit.AddListener([&](const std::string& t) { log += "end:" + t + " "; });
  field.onCancel.AddListener([&] { log += "cancel "; });

  const struct {
    const char* what;
    std::string before;
    // Counted in characters, with 0 for no limit. "疾风疾" is three characters but nine bytes in
    // UTF-8. With a limit of 4, one of the three typed characters fits and the other two are
    // dropped.
    int limit;
    std::vector<engine::TypingState> frames;
    std::string text;
    // Differs from text while focused: it has the caret at the end and any running composition
    // before it, as in "Aceni|" for the text "Ace".
    std::string shown;  // what the label shows afterwards
    std::string events;
  } cases[] = {
      {"typing adds to the end", "Ac", 0, {Typed("e"), Typed(" 1")}, "Ace 1", "Ace 1|", ""},
      {"backspace takes one character", "Ace", 0, {Backspace()}, "Ac", "Ac|", ""},
      {"a multibyte character goes whole", "Ace疾", 0, {Backspace()}, "Ace", "Ace|", ""},
      {"an emoji of four bytes goes whole", "Go🚁", 0, {Backspace()}, "Go", "Go|", ""},
      {"backspace on nothing does nothing", "", 0, {Backspace(), Typed("A")}, "A", "A|", ""},
      {"typed and then taken back in one frame",
       "Ace",
       0,
       {[] {
         // Text and backspace in the same frame: the text goes first, "Ace" to "Aces" and back to
         // "Ace". The other order would leave "Acs".
         engine::TypingState t = Typed("s");
         t.backspace = true;
         return t;
       }()},
       "Ace",
       "Ace|",
       ""},
      {"the cap counts characters, not bytes",
       "疾风疾",
       4,
       {Typed("风彩虹")},
       "疾风疾风",
       "疾风疾风|",
       ""},
      {"at the cap, backspace makes room",
       "Wwww",
       4,
       {Typed("x"), Backspace(), Typed("y")},
       "Wwwy",
       "Wwwy|",
       ""},
      {"a composition shows but is not typed", "Ace", 0, {Composing("ni")}, "Ace", "Aceni|", ""},
      {"the composed text arrives typed",
       "",
       0,
       {Composing("ni"), Typed("你"), Composing("")},
       "你",
       "你|",
       ""},
      {"enter submits, then ends editing",
       "Ace",
       0,
       {Enter()},
       "Ace",
       "Ace",
       "submit:Ace end:Ace "},
      {"a typed newline submits too", "Ac", 0, {Typed("e\n")}, "Ace", "Ace", "submit:Ace end:Ace "},
      {"escape puts the text back and ends without end-edit",
       "Ace",
       0,
       {Typed("xyz"), Composing("q"), Escape()},
       "Ace",
       "Ace",
       "cancel "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the tap that gives focus, because cancelling returns to the text the field had
    // when editing began.
    field.text = c.before;
    field.characterLimit = c.limit;
    // Cleared before the frames run, so nothing recorded in the case before, or by its ClearFocus,
    // is counted here.
    log.clear();
    Tap({960, 540});
    ASSERT_TRUE(field.focused());
    for (const engine::TypingState& frame : c.frames) {
      engine::PointerState idle;
      events.Process(scene, idle, frame);
    }
    EXPECT_EQ(field.text, c.text);
    // Brings the label up to date with the field before it is compared.
    field.Refresh();
    EXPECT_EQ(label.text, c.shown);
    EXPECT_EQ(log, c.events);
    // Most cases end with the field still focused. Dropping the focus lets the next tap start a
    // new edit with its own starting text.
    events.ClearFocus();
  }
}

// No tap is sent, so the field has no focus. Typing and each of the three keys must then change
// nothing and call no one.
TEST_F(EventTest, AnUnfocusedFieldTakesNoTypingAndNoKeys) {
  auto& field =
      Box("Name", nullptr, {0, 0}, {400, 80}).gameObject().AddComponent<engine::InputField>();
  field.text = "Ace";
  Layout();
  bool heard = false;
  field.onSubmit.AddListener([&](const std::string&) { heard = true; });
  field.onCancel.AddListener([&] { heard = true; });
  for (const engine::TypingState& frame : {Typed("x"), Backspace(), Enter(), Escape()})
    events.Process(scene, engine::PointerState{}, frame);
  EXPECT_EQ(field.text, "Ace");
  EXPECT_FALSE(heard);
}

// Accepts judges one character against the text already there and adds nothing, so each case sets
// the text it needs. No canvas or focus is involved.
TEST(InputFieldFilter, ContentTypes) {
  struct Case {
    engine::InputContentType type;
    const char* current;
    // A whole code point, so one value can hold a character that takes several bytes in UTF-8.
    char32_t c;
    bool accepted;
  } cases[] = {
      {engine::InputContentType::Standard, "", U'最', true},
      {engine::InputContentType::Standard, "a", U'\t', false},
      {engine::InputContentType::IntegerNumber, "", U'-', true},
      {engine::InputContentType::IntegerNumber, "1", U'-', false},
      {engine::InputContentType::IntegerNumber, "1", U'.', false},
      {engine::InputContentType::DecimalNumber, "1", U'.', true},
      {engine::InputContentType::DecimalNumber, "1.5", U'.', false},
      {engine::InputContentType::DecimalNumber, "1.5", U'9', true},
  };
  engine::Scene scene;
  auto& field = scene.CreateObject("F").AddComponent<engine::InputField>();
  for (const Case& c : cases) {
    field.contentType = c.type;
    field.text = c.current;
    // The character is printed as a number, which also makes a tab readable in the failure
    // message.
    EXPECT_EQ(field.Accepts(c.c), c.accepted) << c.current << " + " << static_cast<int>(c.c);
  }
}

}  // namespace
}  // namespace aerolune::test
