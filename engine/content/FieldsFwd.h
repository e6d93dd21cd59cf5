// The forward declaration of the field list, for headers that only declare a
// type's Describe: the list itself (and JSON) is needed only where it is written.
// Relies on nothing.
#pragma once

namespace engine {

template <typename T>
class Fields;

}  // namespace engine
