/*
 * Turns a parse tree node into LaTeX or MathML through the two writers, each filling a local
 * string that replaces the caller's on success.
 */
#include "kinds/math/math_texts.h"

#include "kinds/math/latex_writer.h"
#include "kinds/math/math_parse_tree.h"
#include "kinds/math/mathml_writer.h"

namespace quillane {

// The caller's string changes only when the walk succeeded.
void parseTreeToLaTeX(qzEngine engine, qzObject node, std::string& text, bool columnar)
{
    const EngineObjectRef root = acquireEngineObject(borrowedEngine(engine), node);
    if (root.object() == nullptr)
        return;
    std::string written;
    LaTeXSink sink;
    sink.grown = &written;
    sink.columnar = columnar;
    sink.topLevel = true;
    sink.limit = kLaTeXTextLimit;
    if (!writeLaTeXNode(engine, root.object(), sink)) {
        // A walk that stopped at the limit is reported here; after other failures this function
        // adds no message and just returns.
        if (sink.length >= sink.limit)
            reportMathWriterError("parseTreeToLaTeX", "text too long");
        return;
    }
    text = std::move(written);
}

void mathMLString(qzEngine engine, qzObject tree, std::string& text)
{
    std::string written;
    if (parseTreeToMathML(engine, tree, written))
        text = std::move(written);
}

} // namespace quillane
