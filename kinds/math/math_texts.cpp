#include "kinds/math/math_texts.h"

#include "kinds/math/latex_writer.h"
#include "kinds/math/math_parse_tree.h"
#include "kinds/math/mathml_writer.h"

namespace quillane {

// Both walks start from the same state, and the caller's string changes only
// when the second walk gave exactly what the first one measured.
void parseTreeToLaTeX(qzEngine engine, qzObject node, std::string& text, bool columnar)
{
    const EngineObjectRef root = acquireEngineObject(borrowedEngine(engine), node);
    if (root.object() == nullptr)
        return;
    const auto sink = [columnar](char* data, std::int32_t capacity) {
        LaTeXSink made;
        made.data = data;
        made.capacity = capacity;
        made.columnar = columnar;
        made.topLevel = true;
        made.limit = kLaTeXTextLimit;
        return made;
    };
    LaTeXSink measure = sink(nullptr, 0);
    if (!writeLaTeXNode(engine, root.object(), measure)) {
        if (measure.length >= measure.limit)
            reportMathWriterError("parseTreeToLaTeX", "text too long");
        return;
    }
    std::string filled(static_cast<std::size_t>(measure.length), '\0');
    LaTeXSink fill = sink(filled.data(), measure.length);
    if (writeLaTeXNode(engine, root.object(), fill) && fill.length == measure.length)
        text = std::move(filled);
}

void mathMLString(qzEngine engine, qzObject tree, std::string& text)
{
    const std::int32_t length = parseTreeToMathML(engine, tree, nullptr, 0);
    if (length < 0)
        return;
    std::string filled(static_cast<std::size_t>(length), '\0');
    if (parseTreeToMathML(engine, tree, filled.data(), length) == length)
        text = std::move(filled);
}

} // namespace quillane
