// ItemGrid: cell placement and paging.
// Relies on RectTransform (top-left origin, y down) and the page buttons' click events.
#include "ui/ItemGrid.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace aerolune {

void ItemGrid::Describe(engine::Fields<ItemGrid>& f) {
  f.value("cellSize", &ItemGrid::cellSize)
      .value("spacing", &ItemGrid::spacing)
      .value("columns", &ItemGrid::columns)
      .value("rows", &ItemGrid::rows)
      .ref("previous", &ItemGrid::previous)
      .ref("next", &ItemGrid::next)
      .ref("pageLabel", &ItemGrid::pageLabel);
}

// Rounds up, counting inactive children too: 7 children at 3 columns by 2 rows give (7 + 5) / 6 =
// 2 pages. An empty grid still has one page, which keeps the upper bound of the page clamps at
// zero or above.
int ItemGrid::pageCount() const {
  if (rows <= 0) return 1;
  const int perPage = std::max(1, columns) * rows;
  return std::max(1, (transform().childCount() + perPage - 1) / perPage);
}

void ItemGrid::Start() {
  if (previous) previous->onClick.AddListener([this] { ShowPage(page_ - 1); });
  if (next) next->onClick.AddListener([this] { ShowPage(page_ + 1); });
  Arrange();
}

void ItemGrid::ShowPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  Arrange();
}

// Runs every frame from LateUpdate, so children added or removed are picked up without a call, and
// the page is clamped again in case the last one went away.
void ItemGrid::Arrange() {
  const int cols = std::max(1, columns);
  const int perPage = rows > 0 ? cols * rows : 0;
  page_ = std::clamp(page_, 0, pageCount() - 1);
  std::vector<engine::Transform*> cells;
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::Transform* child = transform().GetChild(i);
    if (perPage > 0) {
      const bool onPage = i / perPage == page_;
      // With paging on, the page alone decides which children are active, overriding what other
      // code set. SetActive is called only on a difference, since this repeats each frame.
      if (child->gameObject().activeSelf() != onPage) child->gameObject().SetActive(onPage);
      if (onPage) cells.push_back(child);
    } else if (child->gameObject().activeSelf()) {
      cells.push_back(child);
    }
  }
  // Centring uses the widest row. Three columns at a pitch of 220 stand at -220, 0 and 220, and
  // two cells alone at -110 and 110. A short last row keeps the columns of the rows above.
  const int used = std::min(cols, static_cast<int>(cells.size()));
  const glm::vec2 pitch = cellSize + spacing;
  for (size_t i = 0; i < cells.size(); ++i) {
    auto* rect = cells[i]->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = cellSize;
    rect->anchoredPosition = {
        (static_cast<float>(col) - static_cast<float>(used - 1) * 0.5f) * pitch.x,
        static_cast<float>(row) * pitch.y};
  }
  const int pages = pageCount();
  if (previous) {
    previous->gameObject().SetActive(pages > 1);
    previous->interactable = page_ > 0;
  }
  if (next) {
    next->gameObject().SetActive(pages > 1);
    next->interactable = page_ < pages - 1;
  }
  if (pageLabel) {
    pageLabel->gameObject().SetActive(pages > 1);
    pageLabel->text = std::to_string(page_ + 1) + " / " + std::to_string(pages);
  }
}

}  // namespace aerolune
