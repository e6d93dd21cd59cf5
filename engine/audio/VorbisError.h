// The text for a libvorbisfile error code, shared by the whole-file and the streaming decoder.
// Relies on nothing.
#pragma once

namespace engine {

const char* VorbisError(int code);

}  // namespace engine
