// The catalog's bookkeeping rules: the unlock lists (stored and as read at
// start-up), which item a stored id names, and the shop's order by price. The
// game manager holds the lists and shows them under their catalog names.
// Relies on IPurchaseable's price and ID.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/IPurchaseable.h"

namespace aerolune {

namespace catalog {

// A stored unlock list: every single space splits, and empty pieces stay
// (they match no item).
std::vector<std::string> SplitAtSpaces(const std::string& text);

// The shop's order: negative when x is the cheaper (the game manager's `Comparator`).
struct Comparator {
  int Compare(const IPurchaseable& x, const IPurchaseable& y) const {
    return x.GetPrice() - y.GetPrice();
  }
};

// One kind's unlock list: the stored text, which grows with each purchase, and
// the ids as read at start-up, which purchases later in the run leave alone.
struct UnlockList {
  std::string text;
  std::vector<std::string> ids;

  void Read(std::string stored) {
    text = std::move(stored);
    ids = SplitAtSpaces(text);
  }
  // The stored text with `id` added at its end, for the caller to store.
  const std::string& Add(const std::string& id) {
    text += " " + id;
    return text;
  }
};

// Cheapest first by `cmp.Compare(x, y)` (negative when x is cheaper); items of
// one price keep no particular order.
template <typename T, typename Comparator>
void SortByPrice(std::vector<std::shared_ptr<T>>& items, const Comparator& cmp) {
  std::sort(items.begin(), items.end(),
            [&](const auto& a, const auto& b) { return cmp.Compare(*a, *b) < 0; });
}

// The index of this very item in the list, or -1.
template <typename T>
int IndexOf(const std::vector<std::shared_ptr<T>>& items, const T& item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == &item) return static_cast<int>(i);
  return -1;
}

// The first item with the stored id, else the one with the default id, else
// the first; -1 for an empty list. A stored id never reads past the end.
template <typename T>
int Resolve(const std::vector<std::shared_ptr<T>>& items, const std::string& id,
            const char* defaultId) {
  for (const char* wanted : {id.c_str(), defaultId})
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->ID == wanted) return static_cast<int>(i);
  return items.empty() ? -1 : 0;
}

}  // namespace catalog

}  // namespace aerolune
