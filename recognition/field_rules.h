// Completeness rules that the fields of several kinds share.
#pragma once

#include "recognition/recognition_field.h"

namespace quillane {

// The rule of the math and music fields: a field needs a resource and an
// active box or a stroke. The field "Default" (the lines before the first
// "StartField") with neither a box nor a resource carries nothing to
// recognize and passes, whatever strokes it holds. False leaves the reason
// in the field's error text.
bool validateResourceAndLayout(RecognitionField& field);

} // namespace quillane
