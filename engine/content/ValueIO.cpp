// Reading and writing records of designer fields.
// Relies on the field lists built by Fields<T>.
#include "engine/content/ValueIO.h"

#include "engine/content/Fields.h"

namespace engine {

// Members come from the JSON, not the field list, so a field the content leaves out keeps the
// value it already had.
void ReadRecord(const nlohmann::json& j, void* owner, const std::vector<FieldInfo>& fields,
                LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("", "expected object");
  const std::string base = ctx.currentPath;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    if (!field) throw FieldError(it.key(), "unknown field");
    // Set before load runs, because a reference read there hands this path to DeferRef: base
    // "stats" and key "hp" give "stats.hp".
    ctx.currentPath = base.empty() ? it.key() : base + "." + it.key();
    try {
      field->load(owner, it.value(), ctx);
    } catch (const FieldError& e) {
      throw FieldError::Within(e, it.key());
    }
  }
  // Restored so that the caller's next member does not build on this one's path.
  ctx.currentPath = base;
}

void WriteRecord(const void* owner, const std::vector<FieldInfo>& fields, nlohmann::json& out) {
  for (const auto& f : fields) f.save(owner, out[f.name]);
}

}  // namespace engine
