// Graphic: the base of everything the UI draws (images, texts): colour, whether
// it catches taps, and the triangles it adds to the draw list.
// Relies on RectTransform for where it is and on UIMeshBuilder for output.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Whether a tap on this graphic stops here (and then rises to a click handler).
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

  // A multiplier set by a Button whose target this is (pressed, disabled looks).
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // colour x tint x the canvas groups' alpha: what the vertices get.
  Color DrawColor() const;
  // The same for a colour other than `color` (a rich text's coloured run).
  Color DrawColor(Color base) const;

  // Adds this graphic's triangles, in screen pixels, using the last layout.
  virtual void Populate(UIMeshBuilder& out) = 0;

 protected:
  // Field lists of derived types start with these.
  template <typename T>
  static void DescribeGraphic(Fields<T>& f) {
    f.value("color", static_cast<Color T::*>(&Graphic::color))
        .value("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
  }

 private:
  Color tint_ = Color::White();
};

}  // namespace engine
