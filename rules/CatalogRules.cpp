// The catalog's bookkeeping rules. Relies on nothing.
#include "rules/CatalogRules.h"

namespace aerolune::catalog {

std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> out(1);
  for (char ch : text) {
    if (ch == ' ')
      out.emplace_back();
    else
      out.back() += ch;
  }
  return out;
}

}  // namespace aerolune::catalog
