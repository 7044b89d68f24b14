/* Ink search: an indexer (802, or the slim 804) reads the words of an ink
 * input (108, qz_engine_text.h) into an index; a finder (813) looks in an
 * index for what a query asks and answers a find result of occurrences.
 * Queries: a string (808), any word of a vocabulary (807), and two queries
 * combined (809 OR, 810 AND, 811 AND_NOT, 812 NEAR). The parameter blocks of
 * the queries are in qz_engine.h (qzStringQueryParams ...).
 *
 * A field, as the application sends it:
 *   res = qzLoadObject(...); idx = qzCreateObject(e, QZ_T_INDEXER); attach(idx, res); release res
 *   in = qzCreateObject(e, QZ_T_TEXT_INPUT); addStroke(in, x, 8, y, 8, n, id) per stroke
 *   qzSetProperty(idx, QZ_P_INDEX_ACCURACY, &u8, 1)           when the script gave one
 *   setInput(idx, in); run(idx); index = index(idx); release idx
 *   fnd = qzCreateObject(e, QZ_T_FINDER); qzSetProperty(fnd, QZ_P_FIND_THRESHOLD, &f, 4)
 *   query = qzCreateObjectEx(e, QZ_T_STRING_QUERY, &params, 24) ...
 *   attach(fnd, index); release index; attach(fnd, query); release query
 *   run(fnd); result = result(fnd); clear(in, 1); ... release fnd
 * Indexes, find results and occurrences never change once made and outlive
 * the objects that made them; a query keeps what it was made of. */
#ifndef QZ_ENGINE_INKSEARCH_H
#define QZ_ENGINE_INKSEARCH_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_INDEXER_BASE = 800,    /* abstract: what every indexer is */
    QZ_T_INDEXER = 802,         /* 152, 163, 164, 900; accepts any resource */
    QZ_T_SLIM_INDEXER = 804,    /* the same */
    QZ_T_VOCABULARY_QUERY = 807,
    QZ_T_STRING_QUERY = 808,
    QZ_T_OR_QUERY = 809,
    QZ_T_AND_QUERY = 810,
    QZ_T_AND_NOT_QUERY = 811,
    QZ_T_NEAR_QUERY = 812,
    QZ_T_FINDER = 813           /* 152, 164, 901; holds one index and one query */
};

enum {
    QZ_IF_INDEXER = 900,
    QZ_IF_FINDER = 901,
    QZ_IF_FIND_RESULT = 902,
    QZ_IF_OCCURRENCE_ITERATOR = 903
};

/* The indexer's accuracy compromise, a uint8_t, 128 until set; stored only. */
#define QZ_P_INDEX_ACCURACY QZ_PROPERTY_ID(800, 0)
/* The finder's score threshold, a float, 0 until set: occurrences scoring
 * below it are left out. */
#define QZ_P_FIND_THRESHOLD QZ_PROPERTY_ID(813, 0)

/* Binary queries nest at most this deep (LIMIT_EXCEEDED). */
#define QZ_MAX_QUERY_DEPTH 1000

typedef struct qzIndexerTable { /* QZ_IF_INDEXER */
    /* the index the last run made (INVALID_STATE before one); it outlives the indexer */
    qzObject (*index)(qzEngine e, qzObject indexer);
} qzIndexerTable;

typedef struct qzFinderTable { /* QZ_IF_FINDER */
    /* the last search's result (INVALID_STATE before one); it outlives the finder, index and query */
    qzObject (*result)(qzEngine e, qzObject finder);
} qzFinderTable;

typedef struct qzFindResultTable { /* QZ_IF_FIND_RESULT, on QZ_T_FIND_RESULT */
    float (*globalScore)(qzEngine e, qzObject result); /* the best occurrence's score, 0 without any; -1 on failure */
    qzObject (*occurrences)(qzEngine e, qzObject result); /* a new iterator on the first occurrence */
} qzFindResultTable;

/* Slots 0 and 1 are those of QZ_IF_ITERATOR. Reading the current occurrence
 * of an iterator past its end fails with INDEX_OUT_OF_BOUNDS. */
typedef struct qzOccurrenceIteratorTable { /* QZ_IF_OCCURRENCE_ITERATOR, on QZ_T_OCCURRENCE_ITERATOR */
    int32_t (*atEnd)(qzEngine e, qzObject iterator);
    qzBool (*next)(qzEngine e, qzObject iterator);
    qzReservedFn reserved2;
    qzBool (*label)(qzEngine e, qzObject iterator, qzObject charset /* NULL: UTF-8 */, qzTextBuffer* label);
    float (*score)(qzEngine e, qzObject iterator); /* -1 on failure */
    /* list 0, strokes numbered in the order the input received them */
    qzBool (*ranges)(qzEngine e, qzObject iterator, qzInputRangeBuffer* ranges);
} qzOccurrenceIteratorTable;

#ifdef __cplusplus
}
#endif

#endif
