// The MathML writer of the math parse tree: presentation markup for
// formulas, elementary-math markup for columnar arithmetic
// (mathml_columnar.h), one element per line, indented two blanks a level,
// written through the writers' text sink. With no buffer it only counts, so
// that the caller can size a text and write again into it (mathMLString,
// math_texts.h). Every document it answers is well-formed XML and valid
// against the MathML 3 DTD.
#pragma once

#include "engine/include/qz_engine.h"
#include "recognition/text_sink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

struct MathMLSink {
    TextSink text;
    bool numberOpen = false;     // an "<mn> " is open: digits that follow join it
    bool separatorSeen = false;  // the open number holds its decimal separator
    bool rowsExpected = false;   // a vertical pair here stands in a table opened around it
    std::int32_t depth = 0;      // nodes being written, one within another
};

// The length of the document, or -1 when the tree cannot be written; with a
// buffer, no more than capacity bytes are stored and no terminating zero.
std::int32_t parseTreeToMathML(qzEngine engine, qzObject tree, char* buffer, std::int32_t capacity);
// The same in one walk into a string that grows; false, and the string
// meaningless, when the tree cannot be written.
bool parseTreeToMathML(qzEngine engine, qzObject tree, std::string& text);

bool writeMathMLNode(qzEngine engine, qzObject node, MathMLSink& sink);

// Tags, each a line of its own. Every one first closes an open number; an
// opening tag raises the indentation after it, a closing tag lowers it
// before it.
void closeMathMLNumber(MathMLSink& sink);
void openMathMLElement(MathMLSink& sink, std::string_view tag);
void closeMathMLElement(MathMLSink& sink, std::string_view tag);
void writeMathMLEmptyElement(MathMLSink& sink, std::string_view tag);

// A document that reached the largest length a writer can answer.
inline bool mathMLTooLong(const MathMLSink& sink)
{
    return textSinkTooLong(sink.text);
}

} // namespace quillane
