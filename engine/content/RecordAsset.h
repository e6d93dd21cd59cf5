// Data assets: a record type with a field list (a struct with a static
// Describe) loaded from one JSON object file, such as a catalog item.
// Relies on ValueIO's record reader and Resources.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/content/ValueIO.h"

namespace engine {

// Registers the loader of T for "<path>.json"; a malformed file is a
// ContentError naming the file and the field.
template <Record T>
void RegisterRecordAsset() {
  Resources::RegisterLoader<T>({".json"}, [](const LoadRequest& r) {
    const nlohmann::json doc = ParseContentFile(r.file, r.fileName);
    auto asset = std::make_shared<T>();
    LoadContext ctx(r.fileName);
    try {
      ReadRecord(doc, asset.get(), RecordFields<T>(), ctx);
    } catch (const FieldError& e) {
      throw ContentError(r.fileName, e.path, e.message);
    }
    return asset;
  });
}

}  // namespace engine
