// Localization: the shown texts in every language the content has a table for
// (content/Strings/<language>.json), looked up by key, with named placeholders,
// CLDR plural forms and a signal when the language changes.
// Relies on Resources for the content folder and Log for missing keys.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

// Named values for a text's "{name}" placeholders.
using TextArgs = std::vector<std::pair<std::string, std::string>>;

class Localization {
 public:
  // The language every text is written in first; a key another table lacks falls back to it.
  static constexpr const char* kDefaultLanguage = "zh-Hans";
  static constexpr const char* kEnglish = "en";

  // Reads every table in folder (a content path, "Strings" by default), replacing what was
  // loaded; the language stays if the new tables have it, else becomes the default. Throws
  // std::runtime_error naming the file and the key on a table that is not key -> text.
  void Load(const std::string& folder = "Strings");
  // The languages loaded, in name order.
  std::vector<std::string> languages() const;
  bool Has(const std::string& language) const { return tables_.count(language) != 0; }

  const std::string& language() const { return language_; }
  // Switches and tells the listeners; a language with no table is refused (false, logged).
  bool SetLanguage(const std::string& language);
  Signal<> languageChanged;

  // The text of key in the current language; a key missing from it comes from the default
  // table (one error logged per key), and one missing from both reads as the key itself.
  std::string Get(const std::string& key) const;
  // Get with "{name}" replaced by the named values; unknown names stay as written.
  std::string Format(const std::string& key, const TextArgs& args) const;
  // The plural form count takes in the current language, with "{count}" and args filled in.
  std::string Plural(const std::string& key, long long count, const TextArgs& args = {}) const;
  // A text written in the default language (a content value such as a catalog name or a
  // praise word) in the current one: through the key whose default text it is. A text no
  // key holds is shown as written.
  std::string Translate(const std::string& defaultText) const;
  // Whether the current table (not a fallback) has key.
  bool HasKey(const std::string& key) const;

  // The CLDR plural category of an integer in a language: "one" or "other" for English,
  // "other" for Chinese and any language this game does not know.
  static std::string PluralCategory(const std::string& language, long long count);
  // The language to show for a device's preferred locales ("zh_CN", "en-GB", "fr"), best
  // first: the first Chinese (any region) or English one wins; a list with neither gives
  // English; an empty list (the device says nothing) keeps the default.
  static std::string ChooseLanguage(const std::vector<std::string>& preferredLocales);
  static std::string FillPlaceholders(std::string_view text, const TextArgs& args);

  // Every key of one language's table, for checks.
  std::vector<std::string> Keys(const std::string& language) const;

  // The game's texts, a documented singleton; the app loads it at start.
  static Localization& Instance();

 private:
  // One entry: a plain text under "other", or one text per plural category.
  using Entry = std::map<std::string, std::string>;
  using Table = std::map<std::string, Entry>;
  const Entry* Find(const std::string& key) const;

  std::map<std::string, Table> tables_;
  std::string language_ = kDefaultLanguage;
  mutable std::map<std::string, bool> reported_;  // keys whose fallback was logged
};

}  // namespace engine
