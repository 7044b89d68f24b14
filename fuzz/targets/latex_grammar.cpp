// The math kind's LaTeX-to-grammar compiler over any formula (the input
// written between two "$" signs), through the engine library loaded as the
// program loads it. A compile ends with a grammar or one of the compiler's
// failures, its grammar grows with the formula and no faster, the grammar
// derives a parse tree or the engine says why not, and nothing stays alive.
#include "fuzz/fuzz_targets.h"

#include "kinds/math/latex_to_grammar.h"
#include "recognition/engine_calls.h"

#include "engine/include/qz_engine_math.h"

#include <stdexcept>
#include <string>

namespace qzfuzz {

namespace {

quillane::EngineHandle newEngine()
{
    static const bool loaded = quillane::loadEngineLibrary(QZ_FUZZ_ENGINE_LIBRARY);
    require(loaded, "the engine library does not load");
    const quillane::EngineApi& api = quillane::engineApi();
    qzEngine engine = api.qzCreateEngine(QZ_API_VERSION);
    require(engine != nullptr, "no engine");
    return quillane::EngineHandle(engine, api.qzDestroyEngine);
}

const qzDebugTable& debug(qzEngine engine)
{
    const auto* table = quillane::engineInterface<qzDebugTable>(engine, QZ_IF_DEBUG);
    require(table != nullptr, "the engine has no debug interface");
    return *table;
}

// The recognizer with only this grammar attached reads its one derivation.
void derive(const quillane::EngineHandle& engine, qzObject grammar)
{
    const quillane::EngineObjectRef document = quillane::createEngineObject(engine, QZ_T_MATH_DOCUMENT);
    const quillane::EngineObjectRef recognizer = quillane::createEngineObject(engine, QZ_T_MATH_RECOGNIZER);
    require(document.object() && recognizer.object(), "no math document or recognizer");
    qzEngine e = engine.get();
    const auto* attachments = quillane::engineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS);
    const auto* runs = quillane::engineInterface<qzMathRecognitionTable>(e, QZ_IF_MATH_RECOGNITION);
    const auto* documents = quillane::engineInterface<qzMathDocumentTable>(e, QZ_IF_MATH_DOCUMENT);
    require(attachments && runs && documents, "a math interface is missing");
    require(attachments->attach(e, recognizer.object(), grammar) == 1, "a grammar does not attach");
    if (runs->recognize(e, recognizer.object(), document.object(), nullptr, nullptr) != 1) {
        require(quillane::engineReportsError(e), "a failed derivation names no error");
        return;
    }
    const quillane::EngineObjectRef tree(engine, documents->parseTree(e, document.object()));
    require(tree.object() != nullptr, "a derivation left no parse tree");
}

} // namespace

int latexGrammar(const uint8_t* data, size_t size)
{
    const quillane::EngineHandle engine = newEngine();
    const std::string formula = "$" + std::string(reinterpret_cast<const char*>(data), size) + "$";
    quillane::EngineObjectRef grammar;
    try {
        grammar = quillane::latexToGrammar(engine, formula);
        require(grammar.object() != nullptr, "a formula between dollar signs gave no grammar");
    } catch (const std::out_of_range&) {
        // The formula ended where a construct needs its closing character.
    } catch (const std::runtime_error&) {
        // One of the compiler's failures.
    }
    if (grammar.object() != nullptr) {
        // A construct makes a few symbols for each character it reads.
        const int32_t symbols = debug(engine.get()).grammarSymbolCount(engine.get(), grammar.object());
        require(symbols >= 0 && static_cast<size_t>(symbols) <= 8 * size + 64, "a grammar grew faster than its formula");
        derive(engine, grammar.object());
    }
    grammar.release();
    require(debug(engine.get()).liveObjectCount(engine.get()) == 0, "objects alive after a compile");
    return 0;
}

} // namespace qzfuzz
