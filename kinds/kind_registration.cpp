#include "kinds/kind_registration.h"

#include "kinds/analyzer/analyzer_extension.h"
#include "kinds/inksearch/inksearch_extension.h"
#include "kinds/shape/shape_extension.h"
#include "kinds/text/text_extension.h"

namespace quillane {

// In this order, one line per kind built: registerKeyboardExtension,
// registerTextExtension, registerShapeExtension, registerInkSearchExtension,
// registerMathExtension, registerAnalyzerExtension, registerMusicExtension.
// The registry sorts the names; the order only fixes who runs first.
void registerRecognitionKinds()
{
    registerTextExtension();
    registerShapeExtension();
    registerInkSearchExtension();
    registerAnalyzerExtension();
}

} // namespace quillane
