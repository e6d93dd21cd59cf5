// A live scene with one canvas and helpers to hang rectangles under it, for
// the UI tests. Relies on the engine's scene, the UI components and Time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace aerolune::test {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::RegisterUIComponents();
    engine::RegisterUILoaders();
    canvasObject = &scene.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
  }

  // An element under `parent` (the canvas when null) with the given placement.
  engine::RectTransform& Element(const std::string& name, engine::GameObject* parent,
                                 glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                 glm::vec2 position, glm::vec2 sizeDelta) {
    engine::GameObject& go =
        scene.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = sizeDelta;
    return rt;
  }

  // A centred box of the given size at an offset from the parent's centre, with an image.
  engine::Image& Box(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                     glm::vec2 size) {
    auto& rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt.gameObject().AddComponent<engine::Image>();
  }

  void Layout(int w = 1920, int h = 1080) { canvas->Layout(w, h); }

  engine::Scene scene;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

inline void ExpectRect(const engine::UIRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

}  // namespace aerolune::test
