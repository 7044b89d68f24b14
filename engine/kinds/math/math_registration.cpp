/*
 * Registers the math kind with the engine: its types with their interfaces and parents, its
 * properties and the parser of its scripted answers. Here only the document and the recognizer get
 * a create function; the grammar adds its own type through registerMathGrammar.
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/include/qz_engine_math.h"
#include "engine/kinds/math/math_answer.h"
#include "engine/kinds/math/math_document.h"
#include "engine/kinds/math/math_grammar.h"
#include "engine/kinds/math/math_recognizer.h"
#include "engine/kinds/math/math_tables.h"

namespace qzengine {

void registerKind_math(Registry& registry)
{
    registry.addType({.id = QZ_T_MATH_DOCUMENT,
                      .interfaces = {QZ_IF_MATH_DOCUMENT},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<MathDocument>(); }});
    registry.addType({.id = QZ_T_MATH_RECOGNIZER,
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_MATH_RECOGNITION},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<MathRecognizer>(); }});
    // The nodes are made by runs only.
    registry.addType({.id = QZ_T_MATH_NODE, .abstract = true});
    registry.addType({.id = QZ_T_MATH_TERMINAL, .parents = {QZ_T_MATH_NODE}, .interfaces = {QZ_IF_MATH_TERMINAL}});
    registry.addType(
        {.id = QZ_T_MATH_NONTERMINAL, .parents = {QZ_T_MATH_NODE}, .interfaces = {QZ_IF_MATH_NONTERMINAL}});
    registry.addType({.id = QZ_T_MATH_RULE, .parents = {QZ_T_MATH_NODE}, .interfaces = {QZ_IF_MATH_RULE}});
    // Cells and lines have the non-terminal as parent, just as MathPlaced derives from
    // MathNonTerminal; the grid rule follows MathRule in the same way.
    registry.addType({.id = QZ_T_MATH_CELL, .parents = {QZ_T_MATH_NONTERMINAL}, .interfaces = {QZ_IF_MATH_CELL}});
    registry.addType({.id = QZ_T_MATH_LINE, .parents = {QZ_T_MATH_NONTERMINAL}, .interfaces = {QZ_IF_MATH_LINE}});
    registry.addType({.id = QZ_T_MATH_GRID_RULE, .parents = {QZ_T_MATH_RULE}, .interfaces = {QZ_IF_MATH_GRID}});
    // Has no parent, so it does not count as a QZ_T_MATH_NODE, although buildTree can place it in
    // a tree.
    registry.addType({.id = QZ_T_MATH_FOREIGN_NODE});
    registry.addType({.id = QZ_T_MATH_CORRECTION, .interfaces = {QZ_IF_MATH_CORRECTION}});
    registerMathGrammar(registry);
    registerMathTables(registry);

    registry.addProperty({.id = QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, .size = 4, .defaultValue = propertyBytes(0.5f)});
    // The explicit uint32_t makes the default four bytes long, in step with size.
    registry.addTypeProperty({.id = QZ_P_MATH_NODE_LIMIT, .size = 4, .defaultValue = propertyBytes(uint32_t{0})});
    // recognize compares a resource's answer kind with this same string, so the two must change
    // together.
    registry.addAnswerKind("math", parseMathAnswer);
}

} // namespace qzengine
