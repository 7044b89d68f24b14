/* The math kind of the recognition engine: the math document (5000), the
 * grammar (5002), the math recognizer (5003), the parse-tree nodes and their
 * interface tables. See engine/kinds/math/README.md for the answer files of
 * scripted parse trees, the grammar's debug dump and how a run turns an
 * attached grammar into a parse tree.
 *
 * A field, as the application runs it:
 *   doc = qzCreateObject(e, QZ_T_MATH_DOCUMENT);
 *   5100/1 addStroke, 5100/2 addCharacter ...      (each one input unit)
 *   rec = qzCreateObject(e, QZ_T_MATH_RECOGNIZER);
 *   152/0 attach(rec, resource or grammar) ...
 *   qzSetProperty(e, rec, QZ_P_MATH_SCRATCH_OUT_SENSITIVITY, &f, 4);  (optional)
 *   5103/0 recognize(rec, doc or NULL, NULL, NULL);
 *   root = 5100/6 parseTree(doc)   (a new reference, NULL with error 0: none)
 *   ... walk root, release what was fetched, release root, rec and doc.
 * The tree belongs to the document: it stays valid, with the same tokens on
 * every 5100/6, while the document lives, whatever happens to the recognizer.
 *
 * Every label, name and record the engine hands out stays within what the
 * application's fixed buffers hold: terminal labels <= 255 bytes of UTF-8,
 * rule names <= 255 bytes, symbol names <= 1023 bytes; grids of at most 1024
 * rows and columns, cell and line positions 0..1023; in a rule whose name
 * contains "columnar" at most 32 lines of each orientation, columns 0..63 (a
 * vertical line may stand before column 64), at most 64 cells and 64 carries
 * per row; at most 100,000 nodes and 1024 levels in a tree. */
#ifndef QZ_ENGINE_MATH_H
#define QZ_ENGINE_MATH_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_MATH_DOCUMENT = 5000,
    QZ_T_MATH_GRAMMAR = 5002,
    QZ_T_MATH_RECOGNIZER = 5003,
    QZ_T_MATH_TERMINAL = 5005,     /* tested by equality */
    QZ_T_MATH_NONTERMINAL = 5006,  /* a choice among candidate subtrees */
    QZ_T_MATH_RULE = 5007,
    QZ_T_MATH_CELL = 5009,         /* compatible with 5006, one candidate */
    QZ_T_MATH_LINE = 5010,         /* compatible with 5006, one candidate */
    QZ_T_MATH_GRID_RULE = 5011,    /* compatible with 5007: "table" and the "columnar ..." rules */
    QZ_T_MATH_NODE = 8001          /* abstract base of 5005-5007; its type property 0 is the node limit */
};
/* A node of no parse-tree type, which only a scripted answer makes: what the
 * application's writers meet as "unknown node type". */
#define QZ_T_MATH_FOREIGN_NODE ((qzTypeId)0x7FFE0021u)

enum {
    QZ_IF_MATH_COLUMNAR_GRAMMAR = 5097,
    QZ_IF_MATH_DOCUMENT = 5100,
    QZ_IF_MATH_GRAMMAR = 5102,
    QZ_IF_MATH_RECOGNITION = 5103,
    QZ_IF_MATH_TERMINAL = 5104,
    QZ_IF_MATH_NONTERMINAL = 5105,
    QZ_IF_MATH_RULE = 5106,
    QZ_IF_MATH_CORRECTION = 5107,
    QZ_IF_MATH_CELL = 5108,
    QZ_IF_MATH_LINE = 5109,
    QZ_IF_MATH_GRID = 5110
};

/* float on a 5003, default 0.5: scratch-out sensitivity (level / 100). */
#define QZ_P_MATH_SCRATCH_OUT_SENSITIVITY QZ_PROPERTY_ID(QZ_T_MATH_RECOGNIZER, 0)
/* Type property of QZ_T_MATH_NODE (id 0 or QZ_PROPERTY_ID(8001, 0)), uint32,
 * default 0 = no limit: a run whose parse tree would hold more nodes fails
 * with QZ_E_LIMIT_EXCEEDED. */
#define QZ_P_MATH_NODE_LIMIT QZ_PROPERTY_ID(QZ_T_MATH_NODE, 0)

typedef struct qzMathDocumentTable { /* QZ_IF_MATH_DOCUMENT, on 5000 */
    qzReservedFn reserved0;
    /* one input unit; count >= 1, strides in bytes (8 for x, y pairs) */
    qzBool (*addStroke)(qzEngine e, qzObject doc, const float* x, int32_t xStride, const float* y, int32_t yStride,
                        int32_t count);
    /* one input unit: a typed character (111) with its box */
    qzBool (*addCharacter)(qzEngine e, qzObject doc, qzObject candidates, float x, float y, float w, float h);
    qzReservedFn reserved3, reserved4;
    int32_t (*hasResult)(qzEngine e, qzObject doc); /* 1 when a parse tree exists */
    qzObject (*parseTree)(qzEngine e, qzObject doc); /* new reference; NULL with error 0: no tree */
    int32_t (*correctionCount)(qzEngine e, qzObject doc);
    qzObject (*correctionAt)(qzEngine e, qzObject doc, int32_t index); /* new reference */
} qzMathDocumentTable;

typedef struct qzMathRecognitionTable { /* QZ_IF_MATH_RECOGNITION, on 5003 */
    /* doc NULL (a field without input) succeeds and builds nothing */
    qzBool (*recognize)(qzEngine e, qzObject recognizer, qzObject doc, void* progressCallback /* NULL */,
                        void* userData /* NULL */);
} qzMathRecognitionTable;

/* Ink ranges count the document's input units in sending order: each
 * addStroke and each addCharacter is one. */
typedef struct qzMathTerminalTable { /* QZ_IF_MATH_TERMINAL, on 5005 */
    qzBool (*symbolName)(qzEngine e, qzObject terminal, qzObject charset, qzTextBuffer* name);
    int32_t (*inkRangeCount)(qzEngine e, qzObject terminal);
    qzBool (*inkRangeAt)(qzEngine e, qzObject terminal, int32_t index, qzInkRangeF* range);
    int32_t (*candidateCount)(qzEngine e, qzObject terminal);
    qzBool (*candidateLabel)(qzEngine e, qzObject terminal, int32_t candidate, qzObject charset, qzTextBuffer* label);
    float (*candidateScore)(qzEngine e, qzObject terminal, int32_t candidate); /* -1.0f on failure */
    int32_t (*selectedCandidate)(qzEngine e, qzObject terminal); /* -1: none */
} qzMathTerminalTable;

typedef struct qzMathNonTerminalTable { /* QZ_IF_MATH_NONTERMINAL, on 5006, 5009, 5010 */
    qzReservedFn reserved0;
    int32_t (*inkRangeCount)(qzEngine e, qzObject node);
    qzBool (*inkRangeAt)(qzEngine e, qzObject node, int32_t index, qzInkRangeF* range);
    int32_t (*candidateCount)(qzEngine e, qzObject node);
    qzObject (*candidateAt)(qzEngine e, qzObject node, int32_t index); /* new reference */
    int32_t (*selectedCandidate)(qzEngine e, qzObject node); /* -1: none */
} qzMathNonTerminalTable;

typedef struct qzMathRuleTable { /* QZ_IF_MATH_RULE, on 5007, 5011 */
    qzBool (*name)(qzEngine e, qzObject rule, qzObject charset, qzTextBuffer* name);
    int32_t (*childCount)(qzEngine e, qzObject rule);
    /* new reference; an absent child is NULL with error 0 */
    qzObject (*childAt)(qzEngine e, qzObject rule, int32_t index);
} qzMathRuleTable;

typedef struct qzMathCorrectionTable { /* QZ_IF_MATH_CORRECTION, on QZ_T_MATH_CORRECTION */
    int32_t (*scratchRangeCount)(qzEngine e, qzObject correction);
    qzBool (*scratchRangeAt)(qzEngine e, qzObject correction, int32_t index, qzInkRangeF* range);
    int32_t (*erasedRangeCount)(qzEngine e, qzObject correction);
    qzBool (*erasedRangeAt)(qzEngine e, qzObject correction, int32_t index, qzInkRangeF* range);
} qzMathCorrectionTable;

typedef struct qzMathCellTable { /* QZ_IF_MATH_CELL, on 5009 */
    qzBool (*cell)(qzEngine e, qzObject cell, int32_t out[4]); /* first row, last row, first column, last column */
} qzMathCellTable;

typedef struct qzMathLineTable { /* QZ_IF_MATH_LINE, on 5010 */
    /* orientation (0 horizontal, 1 vertical), position (horizontal: the row
     * above which it stands; vertical: the column before which it stands),
     * first column, last column */
    qzBool (*line)(qzEngine e, qzObject line, int32_t out[4]);
} qzMathLineTable;

typedef struct qzMathGridTable { /* QZ_IF_MATH_GRID, on 5011 */
    qzBool (*grid)(qzEngine e, qzObject rule, int32_t out[2]); /* rows, columns */
} qzMathGridTable;

/* The grammar store (on 5002). Symbols are numbered from 0 in creation order;
 * a rule needs a non-terminal lhs and existing symbols, else it answers 0 with
 * QZ_E_INVALID_ARGUMENT (so does -1). The symbol-creation argument is not
 * looked at. */
typedef struct qzMathGrammarTable { /* QZ_IF_MATH_GRAMMAR */
    /* name <= 1023 bytes, text <= 255 bytes; -1 on failure */
    int32_t (*createTerminal)(qzEngine e, qzObject grammar, void* arg, const qzText* name, const qzText* text);
    /* name <= 255 bytes; -1 on failure */
    int32_t (*createNonTerminal)(qzEngine e, qzObject grammar, void* arg, const qzText* name);
    qzBool (*radicalSign)(qzEngine e, qzObject grammar, int32_t lhs, int32_t terminal);
    qzBool (*horizontalPair)(qzEngine e, qzObject grammar, int32_t lhs, int32_t left, int32_t right);
    qzBool (*fence)(qzEngine e, qzObject grammar, int32_t lhs, int32_t body, int32_t leftDelimiter,
                    int32_t rightDelimiter);
    qzBool (*fraction)(qzEngine e, qzObject grammar, int32_t lhs, int32_t numerator, int32_t denominator);
    qzBool (*sqrt)(qzEngine e, qzObject grammar, int32_t lhs, int32_t radicand);
    qzBool (*subscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t script);
    qzBool (*superscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t script);
    qzBool (*subSuperscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t sub, int32_t sup);
    qzBool (*underscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t script);
    qzBool (*overscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t script);
    qzBool (*underOverscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t under,
                              int32_t over);
    qzBool (*setStart)(qzEngine e, qzObject grammar, int32_t symbol);
    qzBool (*presuperscript)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t script);
    qzBool (*verticalPair)(qzEngine e, qzObject grammar, int32_t lhs, int32_t top, int32_t bottom);
    qzBool (*leftDelimited)(qzEngine e, qzObject grammar, int32_t lhs, int32_t body, int32_t leftDelimiter);
} qzMathGrammarTable;

typedef struct qzMathColumnarGrammarTable { /* QZ_IF_MATH_COLUMNAR_GRAMMAR */
    qzBool (*horizontalPair)(qzEngine e, qzObject grammar, int32_t lhs, int32_t left, int32_t right);
    qzBool (*horizontalPairCarry)(qzEngine e, qzObject grammar, int32_t lhs, int32_t left, int32_t right,
                                  qzBool leftBelow, qzBool leftAbove, qzBool rightBelow, qzBool rightAbove);
    qzBool (*horizontalPairDivision)(qzEngine e, qzObject grammar, int32_t lhs, int32_t left, int32_t right,
                                     int32_t mode /* 8 or 16 */, qzBool flag);
    qzBool (*verticalPair)(qzEngine e, qzObject grammar, int32_t lhs, int32_t top, int32_t bottom);
    qzBool (*carryVerticalPair)(qzEngine e, qzObject grammar, int32_t lhs, int32_t top, int32_t bottom);
    qzBool (*subscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*superscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*presubscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*presuperscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*underscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*overscriptCarries)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t carries);
    qzBool (*overlap)(qzEngine e, qzObject grammar, int32_t lhs, int32_t base, int32_t strokeTerminal);
    qzBool (*carryDown)(qzEngine e, qzObject grammar, int32_t lhs, int32_t symbol);
    qzBool (*carryUp)(qzEngine e, qzObject grammar, int32_t lhs, int32_t symbol);
    qzBool (*cell)(qzEngine e, qzObject grammar, int32_t lhs, int32_t symbol, int32_t firstColumn, int32_t lastColumn,
                   int32_t firstRow, int32_t lastRow);
    /* name zero-terminated UTF-8, <= 255 bytes */
    qzBool (*namedIdentity)(qzEngine e, qzObject grammar, int32_t lhs, int32_t symbol, const char* name);
} qzMathColumnarGrammarTable;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define QZ_ENGINE_MATH_STATIC_ASSERT static_assert
#else
#define QZ_ENGINE_MATH_STATIC_ASSERT _Static_assert
#endif
QZ_ENGINE_MATH_STATIC_ASSERT(sizeof(qzMathDocumentTable) == 9 * sizeof(void*), "5100 reaches slot 8");
QZ_ENGINE_MATH_STATIC_ASSERT(sizeof(qzMathNonTerminalTable) == 6 * sizeof(void*), "5105 reaches slot 5");
QZ_ENGINE_MATH_STATIC_ASSERT(sizeof(qzMathGrammarTable) == 17 * sizeof(void*), "5102 reaches slot 16");
QZ_ENGINE_MATH_STATIC_ASSERT(sizeof(qzMathColumnarGrammarTable) == 16 * sizeof(void*), "5097 reaches slot 15");
#undef QZ_ENGINE_MATH_STATIC_ASSERT

#endif
