// ProgramCache: linked GL programs kept on disk as the driver's own binaries
// (GL_ARB_get_program_binary), so a later start loads them instead of compiling
// and linking again. Off where the driver offers no binary format or no folder is given.
// Relies on GL (current context) and std::filesystem.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class ProgramCache {
 public:
  // `folder` empty: the cache is off. Reads the driver's formats, so a context must be current.
  explicit ProgramCache(std::string folder);

  bool enabled() const { return enabled_; }
  // What identifies a program: the driver (vendor, renderer, version) and everything that goes
  // into the link, which `sources` carries (both stages as compiled, the attribute bindings).
  std::string Key(const std::string& sources) const;
  // A new program linked from the binary kept for `key`, or 0 when none is kept, it is
  // another key's, or the driver refuses it (a new driver, a damaged file).
  uint32_t Load(const std::string& key);
  // Set on a program before it links, so its binary can be read back afterwards.
  void PrepareForStore(uint32_t program) const;
  // Keeps the binary of a freshly linked program for `key`; a folder that cannot be
  // written leaves the cache as it was.
  void Store(const std::string& key, uint32_t program);

  int loaded() const { return loaded_; }
  int stored() const { return stored_; }

 private:
  std::string FileFor(const std::string& key) const;

  std::string folder_;
  std::string driver_;
  bool enabled_ = false;
  int loaded_ = 0, stored_ = 0;
};

}  // namespace engine
