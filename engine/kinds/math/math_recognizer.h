// The math recognizer (5003): it holds the resources and grammars attached to
// it and runs recognition on a document (5103/0).
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/core/object.h"

namespace qzengine {

class Engine;
class MathDocument;

class MathRecognizer : public Object, public AttachmentOwner {
public:
    MathRecognizer();

    // A run with nothing attached fails (MISSING_MATH_ALPHABET_KNOWLEDGE), as
    // does one with a resource that scripts a run error. Without a document
    // nothing is recognized. Otherwise the document's result is, in this
    // order of choice: the first attached math answer, the derivation of the
    // first attached grammar, the default recognition. A run that fails
    // leaves the document's earlier result as it was.
    void recognize(Engine& engine, MathDocument* document) const;

protected:
    bool accepts(const Object& object) const override;
};

} // namespace qzengine
