// One recognition run of a page: what is sent (the general configuration,
// the session script and the page's script, with the page's ink put in place
// of its active boxes) and the run of the active kind over it. The window
// calls these and shows what comes back.
#pragma once

#include "recognition/recognition_context.h"

#include <optional>
#include <string>

namespace quillane {

class Page;
class QuillaneExtension;
class Script;

// The lines of the general configuration text, then the session script, then
// the page's own script.
Script combinedConfiguration(const std::wstring& generalText, const Script& session, const Script& page);

// The page's segmentation script becomes the combined configuration, each
// readable active box replaced by the strokes whose centroid lies in it.
void applyGeneralConfiguration(Page& page, const std::wstring& generalText, const Script& session);

// Runs the kind's recognizer, taking relative resource folders against the
// base directory, over the kind's prologue and the page's segmentation
// script; results reach the callback as they come. An exception ends the run
// and its message (UTF-8) is returned; the results delivered before it stay.
// No kind: nothing is sent.
std::optional<std::string> runRecognition(const QuillaneExtension* kind, Page& page,
                                          const std::wstring& baseDirectory,
                                          const RecognitionContext::ResultCallback& callback);

} // namespace quillane
