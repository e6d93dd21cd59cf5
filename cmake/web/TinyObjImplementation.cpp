// The OBJ reader for the browser build; the desktop links Debian's libtinyobjloader.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
