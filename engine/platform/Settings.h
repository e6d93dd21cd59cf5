// Build-time settings: content/Settings/*.json, overridden by the environment, then by the app.
// Relies on nlohmann_json for the files and the process environment for overrides.
// Loaded and read on the main thread only, so it takes no lock.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Three layers, highest first: values given to Set (the app's --setting key=value), then
// environment variables AEROLUNE_SETTING_<KEY> (KEY upper-cased, '.' -> '_'), then the JSON
// files. The layers are kept apart, so the order of LoadFolder/ApplyEnvironment/Set calls does
// not change who wins. Values are held as text; the typed getters parse on read and, on text
// that does not parse, log an error naming the key and return the default.
class Settings {
 public:
  // Merges every *.json file in dir, in file-name order (later files win). Each must be a flat
  // object of string, number or bool values. Throws std::runtime_error naming the file (and the
  // key) on malformed JSON or any other value; nothing from a bad file is kept. A missing
  // folder is not an error: it is logged and the file layer stays as it was.
  void LoadFolder(const std::string& dir);
  // Snapshot of every AEROLUNE_SETTING_* variable in the environment, replacing the last one.
  void ApplyEnvironment();
  void Set(const std::string& key, const std::string& value);
  // What Set gave key, if anything; and taking it back, so a session can undo its own.
  std::optional<std::string> GetOverride(const std::string& key) const;
  void ClearOverride(const std::string& key);
  // What the build itself says (the preset's development flag, for one): the
  // weakest layer, below the content's files.
  void SetBuildDefault(const std::string& key, const std::string& value);

  bool Has(const std::string& key) const;
  // Whether the build or the content's files name the key: what an override may change. A
  // key only Set or the environment gives is a typo nothing reads.
  bool Known(const std::string& key) const;
  // Every key the build and the files name, in order.
  std::vector<std::string> KnownKeys() const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  int GetInt(const std::string& key, int defaultValue) const;
  double GetFloat(const std::string& key, double defaultValue) const;
  // True: "1", "true", "on", "yes"; false: "0", "false", "off", "no" (any letter case).
  bool GetBool(const std::string& key, bool defaultValue) const;

  // Every key whose value comes from the environment or from Set, with that value: what
  // makes this run's settings differ from the build's and the content's. An environment
  // variable counts only for a key the files, the build or Set know.
  std::map<std::string, std::string> Overridden() const;
  // The environment's part of Overridden: each key the environment sets, by key.
  std::map<std::string, std::string> FromEnvironment() const;

  // The environment variable that overrides key, e.g. "AEROLUNE_SETTING_NET_CONNECTTIMEOUT".
  static std::string EnvironmentName(const std::string& key);

  // The game's settings, a documented singleton; the app loads it at start.
  static Settings& Instance();

 private:
  const std::string* Find(const std::string& key) const;

  std::map<std::string, std::string> fileValues_;
  std::map<std::string, std::string> environmentValues_;  // keyed by environment name
  std::map<std::string, std::string> overrides_;
  std::map<std::string, std::string> buildDefaults_;
};

}  // namespace engine
