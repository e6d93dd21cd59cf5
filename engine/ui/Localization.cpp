// String tables, fallbacks, placeholders and plural forms.
// Relies on the content root for the tables, nlohmann_json to read them and Log for errors.
#include "engine/ui/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

const std::vector<std::string>& KnownCategories() {
  static const std::vector<std::string> categories{"zero", "one", "two", "few", "many", "other"};
  return categories;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 0x7F can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

Localization& Localization::Instance() {
  static Localization instance;
  return instance;
}

// Builds the new tables in a local map and swaps them in at the end, so a throw on a bad file
// leaves the loaded tables and the language as they were.
void Localization::Load(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Resources::Root()) / folder;
  std::map<std::string, Table> tables;
  std::error_code ec;
  std::vector<fs::path> files;
  // If the folder cannot be opened, the iterator starts at its end and the loop does nothing; the
  // check of ec afterwards turns that into an error.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec)
    throw std::runtime_error(dir.string() + ": cannot read the string tables: " + ec.message());
  // Directory order is unspecified; sorting makes the first bad file reported the same on every
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = (fs::path(folder) / file.filename()).string();
    const nlohmann::json doc = ParseContentFile(file.string(), name);
    if (!doc.is_object())
      throw std::runtime_error(name + ": a string table is an object of key -> text");
    Table table;
    for (const auto& [key, value] : doc.items()) {
      Entry entry;
      // A plain text is stored as its "other" form, so lookups need not tell the two kinds apart.
      if (value.is_string()) {
        entry["other"] = value.get<std::string>();
      } else if (value.is_object()) {
        for (const auto& [category, text] : value.items()) {
          const auto& known = KnownCategories();
          if (std::find(known.begin(), known.end(), category) == known.end() || !text.is_string())
            throw std::runtime_error(name + ": " + key + "." + category +
                                     ": a plural form is one of zero, one, two, few, many, "
                                     "other and holds a text");
          entry[category] = text.get<std::string>();
        }
        // Get, Plural and Translate read "other" with at(), which throws when it is absent, so
        // every entry must have it.
        if (!entry.count("other"))
          throw std::runtime_error(name + ": " + key + ": a plural text needs its \"other\" form");
      } else {
        throw std::runtime_error(name + ": " + key +
                                 ": a text is a string or an object of plural forms");
      }
      table.emplace(key, std::move(entry));
    }
    // The file name without its extension is the language code: en.json becomes "en", which must
    // match what SetLanguage is given.
    tables.emplace(file.stem().string(), std::move(table));
  }
  tables_ = std::move(tables);
  // New tables may fill old gaps or open others, so missing keys are logged afresh.
  reported_.clear();
  if (!Has(language_)) language_ = kDefaultLanguage;
}

std::vector<std::string> Localization::languages() const {
  std::vector<std::string> out;
  for (const auto& [name, table] : tables_) out.push_back(name);
  return out;
}

bool Localization::SetLanguage(const std::string& language) {
  if (!Has(language)) {
    Log::Errorf("Localization: no string table for language \"{}\"", language);
    return false;
  }
  // Choosing the current language again succeeds without a signal, which spares the listeners a
  // needless update.
  if (language == language_) return true;
  language_ = language;
  Log::Infof("Localization: language {}", language_);
  // Emitted after language_ is set because listeners such as LocalizedText look their text up
  // again during the call.
  languageChanged.Emit();
  return true;
}

// Tries the current table, then the default one. The pointer leads into tables_, so it must not be
// kept across a Load. A null result means neither table has the key.
const Localization::Entry* Localization::Find(const std::string& key) const {
  if (auto t = tables_.find(language_); t != tables_.end())
    if (auto e = t->second.find(key); e != t->second.end()) return &e->second;
  // Labels may ask for the same key many times, so it is marked here and logged only the first
  // time. The mark is per key, not per language, and lasts until the next Load.
  const bool once = !reported_.count(key);
  reported_[key] = true;
  if (auto t = tables_.find(kDefaultLanguage); t != tables_.end())
    if (auto e = t->second.find(key); e != t->second.end()) {
      if (once)
        Log::Errorf("Localization: \"{}\" has no {} text; showing {}", key, language_,
                    kDefaultLanguage);
      return &e->second;
    }
  if (once) Log::Errorf("Localization: \"{}\" has no text in any language", key);
  return nullptr;
}

// Searches the default table by text, so the cost grows with its size. If two keys share a text,
// the first in key order decides the translation.
std::string Localization::Translate(const std::string& defaultText) const {
  if (language_ == kDefaultLanguage) return defaultText;
  auto t = tables_.find(kDefaultLanguage);
  if (t == tables_.end()) return defaultText;
  for (const auto& [key, entry] : t->second)
    if (entry.at("other") == defaultText) return Get(key);
  return defaultText;
}

bool Localization::HasKey(const std::string& key) const {
  auto t = tables_.find(language_);
  return t != tables_.end() && t->second.count(key);
}

std::string Localization::Get(const std::string& key) const {
  const Entry* e = Find(key);
  return e ? e->at("other") : key;
}

std::string Localization::Format(const std::string& key, const TextArgs& args) const {
  return FillPlaceholders(Get(key), args);
}

std::string Localization::Plural(const std::string& key, long long count,
                                 const TextArgs& args) const {
  const Entry* e = Find(key);
  TextArgs all = args;
  // FillPlaceholders takes the first match, so a "count" already in args wins over this one.
  all.emplace_back("count", std::to_string(count));
  if (!e) return FillPlaceholders(key, all);
  // A fallback entry is in the default language, so its own rules pick the form.
  const bool own = HasKey(key);
  // In English a count of 1 asks for "one" and a count of 5 for "other". A form the entry does not
  // hold falls back to "other".
  auto form = e->find(PluralCategory(own ? language_ : kDefaultLanguage, count));
  return FillPlaceholders(form != e->end() ? form->second : e->at("other"), all);
}

std::string Localization::PluralCategory(const std::string& language, long long count) {
  // Only the part before the first separator counts, in lower case, so "en-GB" follows the rules
  // of "en". Without a separator the whole name is used.
  const std::string base = Lower(language.substr(0, language.find_first_of("-_")));
  if (base == "en") return count == 1 ? "one" : "other";
  return "other";
}

// Walks the list in order of preference: "fr" then "zh_CN" gives Chinese, "fr" alone gives
// English. A list holding only neutral locales counts as empty.
std::string Localization::ChooseLanguage(const std::vector<std::string>& preferredLocales) {
  bool any = false;
  for (const std::string& locale : preferredLocales) {
    // Also cuts at an encoding or modifier: "zh_CN.UTF-8" becomes "zh", and "C.UTF-8" becomes "c",
    // which is skipped.
    const std::string base = Lower(locale.substr(0, locale.find_first_of("-_.@")));
    // The C library's neutral locales say nothing about the person holding the device.
    if (base.empty() || base == "c" || base == "posix") continue;
    any = true;
    if (base == "zh") return kDefaultLanguage;
    if (base == "en") return kEnglish;
  }
  return any ? kEnglish : kDefaultLanguage;
}

// Goes through the text once, copying the stretch before each placeholder and then its value.
// Inserted values are not scanned again, so braces inside an argument stay as they are.
std::string Localization::FillPlaceholders(std::string_view text, const TextArgs& args) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 1);
    // An opening brace that is never closed is ordinary text; the append after the loop copies it
    // with the rest.
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    auto arg =
        std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
    if (arg != args.end())
      out += arg->second;
    else
      out.append(text.substr(open, close - open + 1));
    i = close + 1;
  }
  out.append(text.substr(i));
  return out;
}

// A language with no table gives an empty list.
std::vector<std::string> Localization::Keys(const std::string& language) const {
  std::vector<std::string> out;
  if (auto t = tables_.find(language); t != tables_.end())
    for (const auto& [key, entry] : t->second) out.push_back(key);
  return out;
}

}  // namespace engine
