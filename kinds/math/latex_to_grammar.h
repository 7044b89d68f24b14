// The math kind's LaTeX-to-grammar compiler: a formula written in LaTeX
// between "$" signs becomes an engine grammar (type 5002) that describes
// exactly its written form, so that the math recognizer can be restricted
// to it. Nothing else keeps state between calls.
//
// The formula is outside input: whatever it holds, a compile ends with the
// grammar or with an exception, after work and memory in proportion to its
// length. Failures throw std::runtime_error with a fixed English message
// ("latex function non supported", "empty fence", "failed to add fraction
// rule" ...), or std::out_of_range where the formula ends before a closing
// character or a columnar layout reaches outside its rows; the grammar
// built so far is then released.
#pragma once

#include "recognition/engine_object_ref.h"

#include <string>

namespace quillane {

// The grammar of the formula, held; empty, without a call to the engine,
// when the text does not both start and end with "$".
EngineObjectRef latexToGrammar(const EngineHandle& engine, std::string text);

// The grammar of the text, "$" signs anywhere in it skipped.
EngineObjectRef createGrammarFromLaTeX(const EngineHandle& engine, std::string text);

} // namespace quillane
