// The catalog's bookkeeping rules on their own: stored unlock lists, which
// item a stored id names, and the shop's order.
#include <gtest/gtest.h>

#include "rules/CatalogRules.h"
#include "rules/Skin.h"

namespace {

namespace catalog = aerolune::catalog;

// Each call makes a new record, so two items with the same id and price are still different
// objects.
std::shared_ptr<aerolune::Skin> Item(const char* id, int price) {
  auto s = std::make_shared<aerolune::Skin>();
  s->ID = id;
  s->price = price;
  return s;
}

// A text with n spaces gives n + 1 pieces: "a  b" has two spaces and yields three, and the empty
// text yields one empty piece.
TEST(CatalogRulesTest, EverySpaceSplitsAStoredList) {
  using List = std::vector<std::string>;
  struct Case {
    const char* text;
    List pieces;
  };
  const Case cases[] = {{"a", {"a"}},
                        {"a b", {"a", "b"}},
                        {"a  b", {"a", "", "b"}},  // an empty piece matches no item
                        {"", {""}},
                        {" a", {"", "a"}}};
  for (const Case& c : cases) EXPECT_EQ(catalog::SplitAtSpaces(c.text), c.pieces) << c.text;
}

// Resolve returns an index: "gone" is not in the list, so "default" at 1 is used; with neither id
// present it is 0. Only an empty list gives -1, so callers must check for that before indexing.
TEST(CatalogRulesTest, AStoredIdFallsBackToTheDefaultThenToTheFirst) {
  const std::vector items = {Item("cheap", 0), Item("default", 10), Item("dear", 99)};
  EXPECT_EQ(catalog::Resolve(items, "dear", "default"), 2);
  EXPECT_EQ(catalog::Resolve(items, "gone", "default"), 1);
  EXPECT_EQ(catalog::Resolve(items, "gone", "also gone"), 0);
  EXPECT_EQ(catalog::Resolve(std::vector<std::shared_ptr<aerolune::Skin>>{}, "x", "y"), -1);
  // IndexOf goes by the object itself, not by its ID.
  EXPECT_EQ(catalog::IndexOf(items, *items[2]), 2);
  const auto stranger = Item("dear", 99);  // the same id, another record
  EXPECT_EQ(catalog::IndexOf(items, *stranger), -1);
}

TEST(CatalogRulesTest, TheShopListsTheCheapestFirst) {
  std::vector items = {Item("c", 300), Item("a", 0), Item("b", 150)};
  catalog::SortByPrice(items, catalog::Comparator{});
  EXPECT_EQ(items[0]->ID, "a");
  EXPECT_EQ(items[1]->ID, "b");
  EXPECT_EQ(items[2]->ID, "c");
}

}  // namespace
