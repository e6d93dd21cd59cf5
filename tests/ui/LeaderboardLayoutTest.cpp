// A full leaderboard laid out on phones held sideways (16:9, 20:9) and upright (9:16, the
// narrowest among them), bare and notched: every row lies in the list and clear of the next,
// its rank, name and score stand apart inside it with every glyph inside its own box at a
// legible size, the footer's offline mark clears the pager, the player's name line sits above
// the list with its pencil clear of the name, and the board clears the tabs, the title
// and the gem counter. The name editor, open with a refusal shown, keeps its parts apart and
// legible inside its window on the screen, upright clear of where a phone's keyboard rises.
// Relies on BoardWorld and the game's own canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/BoardWorld.h"

namespace aerolune::test {
namespace {

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const engine::UIRect& inner, const engine::UIRect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

engine::UIRect RectOf(engine::GameObject& o) {
  return o.GetComponent<engine::RectTransform>()->screenRect();
}

constexpr struct {
  int w, h;
} kSizes[] = {{1280, 720}, {1600, 720}, {2400, 1080}, {390, 844}, {720, 1280}, {1080, 2340}};

// Every glyph of the label inside its box across, and inside `within` every way; the tallest
// glyph's height (0 for no text).
float GlyphsInside(engine::Text& label, const engine::UIRect& box, const engine::UIRect& within,
                   const std::string& what) {
  float tallest = 0.0f;
  for (const engine::PlacedGlyph& g : label.LayoutGlyphs().glyphs) {
    const engine::UIRect glyph{g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y};
    EXPECT_TRUE(Inside({glyph.x, box.y, glyph.width, box.height}, box, 1.0f) &&
                Inside(glyph, within, 1.0f))
        << what << " \"" << label.text << "\" runs out of its box";
    tallest = std::max(tallest, g.max.y - g.min.y);
  }
  return tallest;
}

// The widest name there is, for the screen's name line.
class WideNameFeed : public LeaderboardFeed {
 public:
  std::string PlayerName() const override { return "Wwwwwwwwwwww"; }
};

class BoardLayout : public BoardWorld {
 protected:
  engine::GameObject& At(const std::string& path) {
    engine::Transform* t = board->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  void LayOut(int w, int h) {
    engine::Canvas::LayoutAll(world->scene(), w, h);
    board->Arrange();  // rows for the list's new height, then placed
    engine::Canvas::LayoutAll(world->scene(), w, h);
  }
};

TEST_F(BoardLayout, AFullBoardFitsEveryShapeOfPhone) {
  OpenBoard();
  board->SetFeed(std::make_unique<WideNameFeed>());
  board->Open();
  LeaderboardPage page = Filled();
  page.offline = true;
  // The player's newest run still being checked, below its verified best.
  page.aroundPlayer.push_back(Row(0, "疾风彩虹火焰疾风彩虹火焰", 9999999, true, true));
  service->StorePage(page);
  engine::GameObject* gems = world->Find("GemCounter");
  ASSERT_NE(gems, nullptr);

  for (const auto& size : kSizes)
    for (const bool notched : {false, true}) {
      const std::string where =
          std::to_string(size.w) + "x" + std::to_string(size.h) + (notched ? " with a notch" : "");
      SCOPED_TRACE(where);
      engine::Canvas::SetSafeArea(notched ? (size.h > size.w ? engine::SafeInsets{0, 130, 0, 60}
                                                             : engine::SafeInsets{130, 0, 60, 40})
                                          : engine::SafeInsets{});
      LayOut(size.w, size.h);
      const engine::UIRect list = RectOf(At("Board/List"));
      const engine::UIRect boardRect = RectOf(At("Board"));
      for (const char* other : {"Tabs", "Title", "Back"})
        EXPECT_FALSE(Overlap(boardRect, RectOf(At(other)))) << "the board covers " << other;
      EXPECT_FALSE(Overlap(boardRect, RectOf(*gems))) << "the board lies under the gem counter";
      EXPECT_FALSE(Overlap(RectOf(At("Tabs")), RectOf(*gems)));
      EXPECT_FALSE(Overlap(RectOf(At("Title")), RectOf(*gems)));

      // Every page in turn, so the gap, the lit row and the checked run are all looked at.
      int rowsSeen = 0;
      for (int p = 0; p < board->pageCount(); ++p) {
        board->ShowPage(p);
        LayOut(size.w, size.h);
        std::vector<engine::UIRect> placed;
        for (const auto& ref : board->rows()) {
          engine::GameObject* row = ref.Get();
          if (!row || !row->activeSelf()) continue;
          ++rowsSeen;
          const engine::UIRect r = RectOf(*row);
          EXPECT_TRUE(Inside(r, list)) << row->name() << " leaves the list";
          for (const engine::UIRect& before : placed)
            EXPECT_FALSE(Overlap(r, before)) << row->name() << " covers the row above";
          placed.push_back(r);
          std::vector<engine::UIRect> cells;
          for (const char* cell : {"Rank", "Checking", "Name", "Score"}) {
            engine::Transform* t = row->transform().Find(cell);
            ASSERT_NE(t, nullptr);
            if (!t->gameObject().activeSelf()) continue;
            auto* label = t->gameObject().GetComponent<engine::Text>();
            const engine::UIRect box = RectOf(t->gameObject());
            // Labels sit a touch high in their row for the font's optical centre: across, they
            // keep inside it; their glyphs keep inside it every way.
            EXPECT_TRUE(Inside({box.x, r.y, box.width, r.height}, r)) << row->name() << "/" << cell;
            for (const engine::UIRect& c : cells)
              EXPECT_FALSE(Overlap(box, c))
                  << row->name() << "/" << cell << " covers its neighbour";
            cells.push_back(box);
            float tallest = 0.0f;
            for (const engine::PlacedGlyph& g : label->LayoutGlyphs().glyphs) {
              const engine::UIRect glyph{g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y};
              EXPECT_TRUE(Inside({glyph.x, box.y, glyph.width, box.height}, box, 1.0f) &&
                          Inside(glyph, r, 1.0f))
                  << row->name() << "/" << cell << " \"" << label->text << "\" runs out of its box";
              tallest = std::max(tallest, g.max.y - g.min.y);
            }
            if (!label->text.empty() && label->text != "…") {
              EXPECT_GE(tallest, 10.0f) << row->name() << "/" << cell << " \"" << label->text
                                        << "\" is too small to read";
            }
          }
        }
      }
      EXPECT_EQ(rowsSeen, static_cast<int>(board->lines().size()));

      const engine::UIRect offline = RectOf(At("Board/Footer/Offline"));
      ASSERT_TRUE(At("Board/Footer/Offline").activeInHierarchy());
      ASSERT_TRUE(At("Board/Footer/Pager/Next").activeInHierarchy());
      EXPECT_TRUE(Inside(offline, boardRect));
      EXPECT_TRUE(Inside(RectOf(At("Board/Footer/Pager")), boardRect));
      EXPECT_FALSE(Overlap(offline, RectOf(At("Board/Footer/Pager"))));
      EXPECT_FALSE(Overlap(RectOf(At("Board/Footer")), list));

      const engine::UIRect player = RectOf(At("Board/Player"));
      const engine::UIRect name = RectOf(At("Board/Player/Name"));
      const engine::UIRect edit = RectOf(At("Board/Player/Edit"));
      EXPECT_TRUE(Inside(player, boardRect));
      EXPECT_FALSE(Overlap(player, list)) << "the name line lies over the rows";
      // The name sits a touch high for the font's optical centre, as the rows' labels do.
      EXPECT_TRUE(Inside({name.x, player.y, name.width, player.height}, player) &&
                  Inside(edit, player));
      EXPECT_FALSE(Overlap(name, edit)) << "the pencil covers the name";
      EXPECT_GE(player.height, 24.0f) << "the name line is too small to tap";
      EXPECT_GE(edit.width, 18.0f) << "the pencil is too small to make out";
      auto* nameLabel = At("Board/Player/Name").GetComponent<engine::Text>();
      ASSERT_FALSE(nameLabel->text.empty());
      EXPECT_GE(GlyphsInside(*nameLabel, name, player, "the player's name"), 10.0f);
    }
  engine::Canvas::SetSafeArea({});
}

TEST_F(BoardLayout, TheNameEditorWithARefusalFitsEveryShapeOfPhone) {
  OpenBoard();
  board->SetFeed(std::make_unique<WideNameFeed>());
  board->Open();
  world->Step(1);
  board->OpenNameEditor();
  LeaderboardNameEditor* editor = board->nameEditor.Get();
  ASSERT_TRUE(editor && editor->isOpen());
  // The longest refusal the tables hold, about the widest name the field takes.
  editor->field->text = "Wwwwwwwwwwww";
  editor->Submit();
  ASSERT_FALSE(editor->reasonText().empty());
  for (const char* language : {"zh-Hans", "en"}) {
    engine::Localization::Instance().SetLanguage(language);
    for (const auto& size : kSizes) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      LayOut(size.w, size.h);
      const engine::UIRect screen{0.0f, 0.0f, static_cast<float>(size.w),
                                  static_cast<float>(size.h)};
      const engine::UIRect window = RectOf(At("NameEditor/Window"));
      EXPECT_TRUE(Inside(window, screen)) << "the editor leaves the screen";
      EXPECT_TRUE(Inside(RectOf(At("NameEditor")), screen, 1.0f) &&
                  Inside(screen, RectOf(At("NameEditor")), 1.0f))
          << "the shade covers the whole screen, so the board behind takes no taps";
      if (size.h > size.w) {
        EXPECT_LE(window.y + window.height, 0.55f * size.h)
            << "upright, a phone's keyboard would cover the editor";
      }
      std::vector<engine::UIRect> parts;
      for (const char* part : {"Title", "Field", "Reason", "Cancel", "OK"}) {
        engine::GameObject& o = At(std::string("NameEditor/Window/") + part);
        ASSERT_TRUE(o.activeInHierarchy()) << part;
        const engine::UIRect r = RectOf(o);
        EXPECT_TRUE(Inside(r, window)) << part << " leaves the window";
        for (const engine::UIRect& other : parts) EXPECT_FALSE(Overlap(r, other)) << part;
        parts.push_back(r);
      }
      for (const char* label : {"Title", "Field/Text", "Reason", "Cancel/Label", "OK/Label"}) {
        engine::GameObject& o = At(std::string("NameEditor/Window/") + label);
        auto* text = o.GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << label;
        EXPECT_GE(GlyphsInside(*text, RectOf(o), window, label), 10.0f) << label;
      }
    }
  }
  engine::Localization::Instance().SetLanguage("zh-Hans");
}

}  // namespace
}  // namespace aerolune::test
