// IPointerClickHandler: what a component implements to receive UI clicks that
// rise from the graphic under the pointer. Relies on nothing.
#pragma once

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // A press and a release on this handler.
  virtual void OnPointerClick() = 0;
  // The pointer went down on this handler (true) or the press ended (false),
  // whether or not it turns into a click; buttons show it as a tint.
  virtual void OnPointerPress(bool /*pressed*/) {}
};

}  // namespace engine
