// Deferred reference resolution for content loading.
// Relies on ContentError for messages that name file and field.
#include "engine/content/LoadContext.h"

#include "engine/content/ContentError.h"

namespace engine {

// Queues the reference instead of looking it up at once, because its target may stand later in the
// file and not be built yet.
void LoadContext::DeferRef(std::string targetPath, std::string fieldPath, std::string expected,
                           std::function<bool(GameObject&, const std::string&)> assign) {
  pending_.push_back(
      {std::move(targetPath), std::move(fieldPath), std::move(expected), std::move(assign)});
}

void LoadContext::ResolveRefs(const std::function<GameObject*(const std::string&)>& find) {
  // The loop runs over a moved-out list, so an assign callback that defers another reference
  // cannot disturb it; that one waits for the next call.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    std::string objectPath = p.target, componentType;
    // "Ring/Middle:SphereCollider" splits at its last colon into "Ring/Middle" and
    // "SphereCollider"; without a colon componentType stays empty and assign receives it so.
    if (auto colon = objectPath.rfind(':'); colon != std::string::npos) {
      componentType = objectPath.substr(colon + 1);
      objectPath.resize(colon);
    }
    GameObject* target = find(objectPath);
    if (!target) throw ContentError(file_, p.field, "no object at path '" + objectPath + "'");
    if (!p.assign(*target, componentType))
      throw ContentError(file_, p.field,
                         "object '" + objectPath + "' has no " +
                             (componentType.empty() ? p.expected : componentType));
  }
}

}  // namespace engine
