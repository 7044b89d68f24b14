/*
 * Parses a formula into a grammar object of the engine, then makes the symbol of the whole formula
 * the grammar's start.
 */
#include "kinds/math/latex_to_grammar.h"

#include "kinds/math/grammar_parser.h"

#include "engine/include/qz_engine_math.h"

#include <stdexcept>

namespace quillane {

EngineObjectRef latexToGrammar(const EngineHandle& engine, std::string text)
{
    // Emptiness is tested first, since front and back need a character. A lone "$" passes, being
    // both.
    if (text.empty() || text.front() != '$' || text.back() != '$')
        return EngineObjectRef(engine, nullptr);
    return createGrammarFromLaTeX(engine, std::move(text));
}

EngineObjectRef createGrammarFromLaTeX(const EngineHandle& engine, std::string text)
{
    // Held from the start, so that a failed compile releases it.
    EngineObjectRef grammar = createEngineObject(engine, QZ_T_MATH_GRAMMAR);
    if (grammar.object() == nullptr)
        throw std::runtime_error("failed to create a grammar");
    GrammarCalls calls(engine.get(), grammar.object());
    OpOption options;
    uint8_t stacking = 0;
    GrammarParser parser(calls, options);
    LatexText formula(std::move(text));
    // The start symbol is known only once the whole chain is parsed, so it is set last.
    const int32_t start = parser.parseChain(formula, stacking);
    calls.rule(&qzMathGrammarTable::setStart, "failed to set the start symbol", start);
    return grammar;
}

} // namespace quillane
