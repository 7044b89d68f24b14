#include "kinds/kind_registration.h"

#include "kinds/analyzer/analyzer_extension.h"
#include "kinds/inksearch/inksearch_extension.h"
#include "kinds/keyboard/keyboard_extension.h"
#include "kinds/math/math_extension.h"
#include "kinds/music/music_extension.h"
#include "kinds/shape/shape_extension.h"
#include "kinds/text/text_extension.h"

namespace quillane {

// The registry sorts the names; the order only fixes who runs first.
void registerRecognitionKinds()
{
    registerKeyboardExtension();
    registerTextExtension();
    registerShapeExtension();
    registerInkSearchExtension();
    registerMathExtension();
    registerAnalyzerExtension();
    registerMusicExtension();
}

} // namespace quillane
