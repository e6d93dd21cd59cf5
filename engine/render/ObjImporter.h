// Reads Wavefront OBJ files into a Mesh, one submesh per material group in
// the order the materials first appear. Relies on Debian's tinyobjloader.
#pragma once

#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// OBJ files are right-handed with counter-clockwise faces; the import mirrors x
// and reverses the winding so models keep their look in the engine's left-handed axes.
// Missing normals are computed per face. Throws ContentError naming fileName.
// Every face index is checked against its list and every number must be finite; a file with
// no faces is an error too.
Mesh ImportObj(const std::string& file, const std::string& fileName);
// The same from the file's text (no material library).
Mesh ImportObjText(const std::string& text, const std::string& fileName);
// The same from the text of a file already read, whose material library is looked up in
// materialFolder (the OBJ's own folder), so the OBJ itself is not read again.
Mesh ImportObjText(const std::string& text, const std::string& fileName,
                   const std::string& materialFolder);

}  // namespace engine
