// ItemGrid: lays its children out in rows of equal cells, centred, and with a
// row limit shows one page at a time behind previous / next buttons.
// Relies on RectTransform, Button and Text.
#pragma once

#include <glm/glm.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace aerolune {

class ItemGrid : public engine::Behaviour {
 public:
  glm::vec2 cellSize{200.0f, 200.0f};
  glm::vec2 spacing{20.0f, 20.0f};
  int columns = 3;
  // 0: every child shows, only active ones take a cell; else pages of columns x rows.
  int rows = 0;
  engine::Ref<engine::Button> previous;
  engine::Ref<engine::Button> next;
  engine::Ref<engine::Text> pageLabel;

  int page() const { return page_; }
  int pageCount() const;
  void ShowPage(int page);

  void Start() override;
  void LateUpdate() override { Arrange(); }

  static void Describe(engine::Fields<ItemGrid>& f);

 private:
  void Arrange();
  int page_ = 0;
};

}  // namespace aerolune
