// Build-time settings: content/Settings/*.json, overridden by the environment, then by the app.
// Relies on nlohmann_json, std::filesystem for the folder listing and environ for overrides.
#include "engine/platform/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Holds settings as text in four maps and decides which one wins only when a key is read.
// LoadFolder fills the file layer, ApplyEnvironment the environment layer, Set and SetBuildDefault
// the other two. Has and the typed getters go through Find, which tries overrides, environment,
// files and build defaults in that order. Environment entries stay under their variable names, so
// a lookup translates the key with EnvironmentName instead of turning names back into keys.
constexpr std::string_view kEnvironmentPrefix = "AEROLUNE_SETTING_";

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strings return before dump() is reached, since dump() would wrap them in quotes. Null, arrays
// and nested objects fall through to the throw.
std::string ScalarText(const nlohmann::json& value, const std::string& file,
                       const std::string& key) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // The number's JSON form decides which getter can read it: 30 becomes "30", which GetInt and
  // GetFloat both parse, while 30.0 becomes "30.0", which GetInt rejects.
  if (value.is_number_integer()) return value.dump();
  // dump() gives the shortest text that reads back as the same double.
  if (value.is_number_float()) return value.dump();
  throw std::runtime_error(
      fmt::format("settings file {}: key \"{}\" has a {} value; only "
                  "strings, numbers and booleans are allowed",
                  file, key, value.type_name()));
}

std::map<std::string, std::string> ReadFile(const fs::path& path) {
  const std::string name = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("settings file {}: cannot be read", name));
  nlohmann::json doc;
  // The library's exceptions do not derive from std::runtime_error, so they are rethrown as the
  // type LoadFolder promises, with the file's name added.
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double is an out_of_range error.
    throw std::runtime_error(fmt::format("settings file {}: malformed JSON: {}", name, e.what()));
  }
  if (!doc.is_object())
    throw std::runtime_error(fmt::format("settings file {}: must hold one JSON object, found {}",
                                         name, doc.type_name()));
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) values[key] = ScalarText(value, name, key);
  return values;
}

// The whole text must be one number: "12px" stops at 'p', so ptr is not end and the result is
// empty. Leading spaces, a leading '+' and values out of T's range fail too. from_chars ignores
// the locale, so the decimal separator is '.' everywhere.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// "Net.ConnectTimeout" gives "AEROLUNE_SETTING_NET_CONNECTTIMEOUT". The mapping cannot be
// reversed, because letter case and the difference between '.' and '_' are lost; callers therefore
// start from a key.
std::string Settings::EnvironmentName(const std::string& key) {
  std::string name(kEnvironmentPrefix);
  for (char c : key)
    name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

void Settings::LoadFolder(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Errorf("Settings: folder {} does not exist; using built-in defaults", dir);
    return;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".json" && !entry.is_directory()) files.push_back(entry.path());
  // directory_iterator lists entries in no specified order, so without the sort the winner of a
  // key found in two files could vary between machines.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

  // Read everything first so a bad file leaves the settings untouched.
  std::map<std::string, std::string> merged;
  for (const auto& file : files)
    for (auto& [key, value] : ReadFile(file)) merged[key] = std::move(value);

  // Nothing is cleared first: keys from an earlier LoadFolder stay unless this folder names them
  // again.
  for (auto& [key, value] : merged) fileValues_[key] = std::move(value);
}

// Builds the new map aside and swaps it in whole, so a variable removed since the last call
// disappears from the layer.
void Settings::ApplyEnvironment() {
  std::map<std::string, std::string> found;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = text.substr(0, equals);
    // The strict '>' demands at least one character after the prefix. The split is at the first
    // '=', so a value may itself contain '=', and an empty value is kept as a set one.
    if (name.size() > kEnvironmentPrefix.size() && name.starts_with(kEnvironmentPrefix))
      found[std::string(name)] = std::string(text.substr(equals + 1));
  }
  environmentValues_ = std::move(found);
}

void Settings::Set(const std::string& key, const std::string& value) {
  overrides_[key] = value;
}

std::optional<std::string> Settings::GetOverride(const std::string& key) const {
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  return std::nullopt;
}

void Settings::ClearOverride(const std::string& key) {
  overrides_.erase(key);
}

std::map<std::string, std::string> Settings::Overridden() const {
  std::map<std::string, std::string> out = overrides_;
  auto fromEnvironment = [&](const std::map<std::string, std::string>& layer) {
    for (const auto& [key, value] : layer) {
      // Skips keys that Set already supplied, since those outrank the environment, and keys the
      // file pass has just added.
      if (out.count(key)) continue;
      if (auto it = environmentValues_.find(EnvironmentName(key)); it != environmentValues_.end())
        out[key] = it->second;
    }
  };
  fromEnvironment(fileValues_);
  fromEnvironment(buildDefaults_);
  return out;
}

// Unlike Overridden, this ignores precedence: with 5 in the environment and 7 from Set, it reports
// "5" where Overridden and Find give "7".
std::map<std::string, std::string> Settings::FromEnvironment() const {
  std::map<std::string, std::string> out;
  auto known = [&](const std::map<std::string, std::string>& layer) {
    for (const auto& entry : layer)
      if (auto it = environmentValues_.find(EnvironmentName(entry.first));
          it != environmentValues_.end())
        out[entry.first] = it->second;
  };
  known(fileValues_);
  known(buildDefaults_);
  known(overrides_);
  return out;
}

// The pointer aims into one of the maps, so use it before that layer is changed. An empty string
// counts as a value and ends the search.
const std::string* Settings::Find(const std::string& key) const {
  if (auto it = overrides_.find(key); it != overrides_.end()) return &it->second;
  if (auto it = environmentValues_.find(EnvironmentName(key)); it != environmentValues_.end())
    return &it->second;
  if (auto it = fileValues_.find(key); it != fileValues_.end()) return &it->second;
  if (auto it = buildDefaults_.find(key); it != buildDefaults_.end()) return &it->second;
  return nullptr;
}

void Settings::SetBuildDefault(const std::string& key, const std::string& value) {
  buildDefaults_[key] = value;
}

bool Settings::Has(const std::string& key) const {
  return Find(key) != nullptr;
}

bool Settings::Known(const std::string& key) const {
  return fileValues_.count(key) != 0 || buildDefaults_.count(key) != 0;
}

std::vector<std::string> Settings::KnownKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : fileValues_) keys.push_back(key);
  // A key named by both layers is listed once. Each map is sorted by itself but the joined list is
  // not, hence the sort below.
  for (const auto& [key, value] : buildDefaults_)
    if (!fileValues_.count(key)) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  const std::string* value = Find(key);
  return value ? *value : defaultValue;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  const std::string* value = Find(key);
  if (!value) return defaultValue;
  if (auto parsed = ParseNumber<int>(*value)) return *parsed;
  Log::Errorf("Settings: \"{}\" is \"{}\", not an integer; using {}", key, *value, defaultValue);
  return defaultValue;
}

double Settings::GetFloat(const std::string& key, double defaultValue) const {
  const std::string* value = Find(key);
  if (!value) return defaultValue;
  if (auto parsed = ParseNumber<double>(*value)) return *parsed;
  Log::Errorf("Settings: \"{}\" is \"{}\", not a number; using {}", key, *value, defaultValue);
  return defaultValue;
}

// JSON true and 1 arrive here as "true" and "1", so both read as true. Any other text, including
// an empty string, is logged and gives the default.
bool Settings::GetBool(const std::string& key, bool defaultValue) const {
  const std::string* value = Find(key);
  if (!value) return defaultValue;
  const std::string text = Lower(*value);
  if (text == "1" || text == "true" || text == "on" || text == "yes") return true;
  if (text == "0" || text == "false" || text == "off" || text == "no") return false;
  Log::Errorf("Settings: \"{}\" is \"{}\", not a boolean; using {}", key, *value, defaultValue);
  return defaultValue;
}

// Starts with every layer empty, so getters return their callers' defaults until something is
// loaded or set.
Settings& Settings::Instance() {
  static Settings settings;
  return settings;
}

}  // namespace engine
