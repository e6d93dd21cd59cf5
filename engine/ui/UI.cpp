// Registration of the UI's component types and loaders.
// Relies on the content module's type registry and Resources.
#include "engine/ui/UI.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

// Fills two registries: one ties each component name a screen template may use to its C++ type,
// the other ties font file extensions to the function that reads them. Both have to run before the
// first template or font is loaded. The quoted names are what content must spell, so renaming one
// here breaks the templates that use it.
void RegisterUIComponents() {
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<CanvasGroup>("CanvasGroup");
  RegisterComponent<Image>("Image");
  RegisterComponent<RawImage>("RawImage");
  RegisterComponent<Text>("Text");
  RegisterComponent<RichText>("RichText");
  RegisterComponent<Button>("Button");
  RegisterComponent<InputField>("InputField");
  RegisterComponent<PortraitLayout>("PortraitLayout");
  RegisterComponent<LocalizedText>("LocalizedText");
}

// Both extensions go to the same Font::Load, so nothing here tells the two font formats apart.
void RegisterUILoaders() {
  Resources::RegisterLoader<Font>({".otf", ".ttf"}, Font::Load);
}

}  // namespace engine
