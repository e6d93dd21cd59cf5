// The leaderboard as the player sees it, drawn by offscreen GL in the running game at 16:9,
// 20:9 and two phones held upright: a full board with the player's row lit in the board's
// amber and the run being checked, the offline mark over the last rows, the loading text, the
// player's board name, and the name editor open with a refusal; the narrowest and the widest
// also in English.
// With AEROLUNE_PICTURES set to a folder, each picture is saved there to be looked at.
// Relies on the test world with a window, the leaderboard service and SDL's offscreen driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/WindowBackend.h"
#include "engine/ui/RectTransform.h"
#include "services/LeaderboardService.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/BoardWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

struct Picture {
  std::vector<uint8_t> pixels;
  int width = 0;

  // The share of pixels in the rectangle within `slack` of the colour on every channel.
  float Share(const engine::UIRect& r, const engine::Color& c, int slack = 28) const {
    int near = 0, all = 0;
    const int height = width > 0 ? static_cast<int>(pixels.size() / 4 / width) : 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        ++all;
        near += std::abs(p[0] - c.r * 255) <= slack && std::abs(p[1] - c.g * 255) <= slack &&
                std::abs(p[2] - c.b * 255) <= slack;
      }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
  }
};

// The service's pages with a name of the player's own.
class PilotFeed : public LeaderboardFeed {
 public:
  std::string PlayerName() const override { return "Pilot-1234"; }
};

class BoardPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Input::SetPlatformOverride(engine::Platform::DevelopmentHost);
  }
  void TearDown() override {
    LeaderboardService::instance = {};
    world.reset();
    engine::Input::SetPlatformOverride(std::nullopt);
  }

  // The game in a window of w x h with the board open; false (and the test skipped) where
  // no GL context can be made.
  bool Open(int w, int h, const std::string& language) {
    LeaderboardService::instance = {};
    world.reset();
    WorldOptions options;
    options.windowWidth = w;
    options.windowHeight = h;
    options.settings.emplace_back("ui.language", language);
    world = std::make_unique<TestWorld>(options);
    if (!world->started()) return false;
    window = dynamic_cast<engine::WindowBackend*>(&world->backend());
    if (!window) return false;
    world->Step(2);
    engine::GameObject& holder = world->scene().CreateObject("LeaderboardService");
    LeaderboardService::instance = &holder.AddComponent<LeaderboardService>();
    auto* ui = engine::RefCast<UIManager>(GameManager::instance->uiManager).Get();
    ui->OpenLeaderboard();
    board = ui->leaderboard();
    if (board) {
      board->SetFeed(std::make_unique<PilotFeed>());
      board->Open();
    }
    world->Step(3);
    name = language + "-" + std::to_string(w) + "x" + std::to_string(h);
    return board != nullptr;
  }
  Picture Take(const std::string& state) {
    world->Step(2);
    if (const char* dir = std::getenv("AEROLUNE_PICTURES"))
      window->SaveScreenshot(
          (std::filesystem::path(dir) / ("leaderboard-" + state + "-" + name + ".png")).string());
    return {window->ReadScreen(), window->width()};
  }
  engine::UIRect RectOf(const std::string& path) {
    engine::Transform* t = board->transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::RectTransform>()->screenRect()
             : engine::UIRect{};
  }
  engine::GameObject* LitRow() {
    for (const auto& ref : board->rows())
      if (ref && ref->activeSelf() &&
          ref->GetComponent<engine::Image>()->color == LeaderboardController::kPlayerRow)
        return ref.Get();
    return nullptr;
  }

  engine::testing::OffscreenGl gl;
  std::unique_ptr<TestWorld> world;
  engine::WindowBackend* window = nullptr;
  LeaderboardController* board = nullptr;
  std::string name;
};

TEST_F(BoardPicture, TheBoardReadsAtEveryAspect) {
  const engine::Color amber = LeaderboardController::kPlayerRow;
  const struct {
    int w, h;
    const char* language;
  } cases[] = {{1280, 720, "zh-Hans"}, {1600, 720, "zh-Hans"}, {390, 844, "zh-Hans"},
               {720, 1280, "zh-Hans"}, {390, 844, "en"},       {1600, 720, "en"}};
  for (const auto& c : cases) {
    if (!Open(c.w, c.h, c.language)) GTEST_SKIP() << "no GL context can be made here";
    SCOPED_TRACE(name);

    const Picture loading = Take("loading");
    EXPECT_EQ(board->shows(), LeaderboardController::Shows::Loading);
    EXPECT_GT(loading.Share(RectOf("Board/Message"), {0.8f, 0.88f, 1.0f, 1.0f}, 40), 0.015f)
        << "the loading text is drawn";

    LeaderboardPage page = Filled();
    page.aroundPlayer.push_back(Row(0, "疾风彩虹火焰疾风彩虹火焰", 9999999, true, true));
    LeaderboardService::instance->StorePage(page);
    const Picture filled = Take("filled");
    engine::GameObject* lit = LitRow();
    ASSERT_NE(lit, nullptr) << "the page shown first holds the player's row";
    const engine::UIRect litRect = lit->GetComponent<engine::RectTransform>()->screenRect();
    // The bar is amber under its navy letters; a plain row is not.
    EXPECT_GT(filled.Share(litRect, amber), 0.5f);
    for (const auto& ref : board->rows())
      if (ref && ref->activeSelf() && ref.Get() != lit && !ref->name().empty() &&
          ref->GetComponent<engine::Image>()->color == LeaderboardController::kRowShade) {
        EXPECT_LT(filled.Share(ref->GetComponent<engine::RectTransform>()->screenRect(), amber),
                  0.2f);
        break;
      }

    // The page with the gap between the top and the rows around the player.
    board->ShowPage(20 / board->rowsPerPage());
    Take("gap");
    EXPECT_NE(std::find_if(board->lines().begin(), board->lines().end(),
                           [](const BoardLine& l) { return l.gap; }),
              board->lines().end());

    page.offline = true;
    LeaderboardService::instance->StorePage(page);
    board->ShowPage(PageOfPlayer(board->lines(), board->rowsPerPage()));
    const Picture offline = Take("offline");
    EXPECT_GT(offline.Share(RectOf("Board/Footer/Offline"), LeaderboardController::kRankText, 40),
              0.02f)
        << "the offline mark is drawn";
    EXPECT_GT(offline.Share(litRect, amber), 0.5f) << "the last rows stay";
    EXPECT_GT(offline.Share(RectOf("Board/Player/Name"), LeaderboardController::kRankText, 40),
              0.01f)
        << "the player's name is drawn";
    EXPECT_GT(offline.Share(RectOf("Board/Player/Edit"), LeaderboardController::kRankText, 40),
              0.1f)
        << "the pencil is drawn";

    // The editor over the board, refusing a character the font lacks.
    board->OpenNameEditor();
    LeaderboardNameEditor* editor = board->nameEditor.Get();
    ASSERT_TRUE(editor && editor->isOpen());
    editor->field->text = "Pilot☃";
    editor->Submit();
    ASSERT_FALSE(editor->reasonText().empty());
    const Picture refused = Take("name-refused");
    EXPECT_GT(
        refused.Share(RectOf("NameEditor/Window/Reason"), LeaderboardController::kRankText, 40),
        0.005f)
        << "the refusal is drawn";
    EXPECT_GT(refused.Share(RectOf("NameEditor/Window/Field/Text"), {1.0f, 1.0f, 1.0f, 1.0f}, 40),
              0.008f)
        << "the typed name is drawn";
    editor->Close();
  }
}

}  // namespace
}  // namespace aerolune::test
