// Ink search through the loaded engine, called as the ink search recognizer
// and its result tree call it: an indexer fed a resource and an ink input,
// its index searched by a finder with one query, and the find result read
// back occurrence by occurrence, every object released on the way.
#pragma once

#include "engine/include/qz_engine_inksearch.h"
#include "engine/kinds/text/text_engine_test.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qztest {

class InkSearchTest : public TextEngineTest {
protected:
    void SetUp() override
    {
        TextEngineTest::SetUp();
        indexers = &table<qzIndexerTable>(QZ_IF_INDEXER);
        finders = &table<qzFinderTable>(QZ_IF_FINDER);
        findResults = &table<qzFindResultTable>(QZ_IF_FIND_RESULT);
        occurrences = &table<qzOccurrenceIteratorTable>(QZ_IF_OCCURRENCE_ITERATOR);
    }

    // A resource whose words or answer the indexer reads.
    static std::string indexResource(const std::string& members)
    {
        return R"({"qzres": 1, "type": "inksearch", "name": "ink")" + (members.empty() ? "" : ", " + members) + "}";
    }
    static std::string scriptedWords(const std::string& words)
    {
        return indexResource(R"("answer": {"kind": "inksearch", "words": [)" + words + "]}");
    }

    // The index of the input's ink: indexer, resources, setting, binding,
    // run; the indexer is released, the index handed back (null on failure,
    // the run's error kept).
    qzObject index(qzObject input, const std::vector<std::string>& resources, qzTypeId type = QZ_T_INDEXER) const
    {
        qzObject indexer = create(type);
        for (const std::string& document : resources)
            attachResource(indexer, document);
        setProperty<uint8_t>(indexer, QZ_P_INDEX_ACCURACY, 44);
        EXPECT_EQ(binding->setInput(engine, indexer, input), 1);
        qzObject made = nullptr;
        if (runs->run(engine, indexer, nullptr, nullptr) == 1) {
            made = indexers->index(engine, indexer);
            EXPECT_NE(made, nullptr) << std::hex << error();
        }
        const qzErrorCode failure = error();
        release(indexer);
        api.SetError(engine, failure);
        return made;
    }

    // A string query as the recognizer builds it (zero-terminated text) or
    // as a boolean query's leaf does (its exact length).
    qzObject stringQuery(const std::string& text, bool caseSensitive = true, bool accentSensitive = true,
                         bool wildcards = false, bool exactLength = false) const
    {
        qzObject charset = utf8();
        const qzText record = exactLength ? engineText(text) : zeroTerminated(text.c_str());
        qzStringQueryParams params{};
        params.charset = charset;
        params.text = &record;
        params.accentuationSensitive = accentSensitive;
        params.caseSensitive = caseSensitive;
        params.interpretWildcards = wildcards;
        qzObject query = api.CreateObjectEx(engine, QZ_T_STRING_QUERY, &params, sizeof params);
        release(charset);
        return query;
    }

    qzObject vocabularyQuery(const std::string& document) const
    {
        qzObject vocabulary = resource(document);
        const qzVocabularyQueryParams params{vocabulary};
        qzObject query = api.CreateObjectEx(engine, QZ_T_VOCABULARY_QUERY, &params, sizeof params);
        release(vocabulary);
        return query;
    }

    // Two queries combined; the operands are released, as a boolean query's
    // build releases them.
    qzObject combined(qzTypeId type, qzObject left, qzObject right) const
    {
        const qzBinaryQueryParams params{left, right};
        qzObject query = api.CreateObjectEx(engine, type, &params, sizeof params);
        release(left);
        release(right);
        return query;
    }

    // The finder's part of a field end: the index and the query attached and
    // released, the search run; the result, or null when the run failed (its
    // error kept).
    qzObject find(qzObject index, qzObject query, float threshold = -1) const
    {
        qzObject finder = api.CreateObject(engine, QZ_T_FINDER);
        if (threshold >= 0)
            setProperty(finder, QZ_P_FIND_THRESHOLD, threshold);
        if (index) {
            attach(finder, index);
            release(index);
        }
        if (query) {
            attach(finder, query);
            release(query);
        }
        qzObject result = nullptr;
        if (runs->run(engine, finder, nullptr, nullptr) == 1) {
            result = finders->result(engine, finder);
            EXPECT_NE(result, nullptr) << std::hex << error();
        }
        const qzErrorCode failure = error();
        release(finder);
        api.SetError(engine, failure);
        return result;
    }

    // The result as the tree shows it: "global=<score>" and one line per
    // occurrence, "label score ranges" (or "label score").
    std::string read(qzObject result, bool withRanges = true) const
    {
        char line[96];
        std::snprintf(line, sizeof line, "global=%.2f", findResults->globalScore(engine, result));
        std::string out = line;
        qzObject it = findResults->occurrences(engine, result);
        qzObject charset = utf8();
        for (; iterators->atEnd(engine, it) == 0; iterators->next(engine, it)) {
            EXPECT_EQ(occurrences->atEnd(engine, it), 0);
            qzTextBuffer buffer{nullptr, 0};
            EXPECT_EQ(occurrences->label(engine, it, charset, &buffer), 1);
            std::string label(buffer.length + 1, '\0');
            buffer.bytes = label.data();
            buffer.length = label.size();
            EXPECT_EQ(occurrences->label(engine, it, charset, &buffer), 1);
            label.resize(buffer.length);
            std::snprintf(line, sizeof line, " %.1f", occurrences->score(engine, it));
            out += "\n" + label + line;
            if (withRanges)
                out += " " + ranges(occurrences->ranges, it);
        }
        release(charset);
        release(it);
        return out;
    }

    // One search of a fresh index: the result read, everything released.
    std::string search(qzObject input, const std::vector<std::string>& resources, qzObject query,
                       float threshold = -1, bool withRanges = true) const
    {
        qzObject result = find(index(input, resources), query, threshold);
        if (result == nullptr)
            return "failed";
        const std::string text = read(result, withRanges);
        release(result);
        return text;
    }

    // Strokes of one word: `strokes` ticks 10 apart from x.
    void word(qzObject input, float x, int strokes) const
    {
        for (int i = 0; i < strokes; ++i)
            EXPECT_EQ(tick(input, x + 10.0f * static_cast<float>(i)), 1);
    }

    const qzIndexerTable* indexers = nullptr;
    const qzFinderTable* finders = nullptr;
    const qzFindResultTable* findResults = nullptr;
    const qzOccurrenceIteratorTable* occurrences = nullptr;
};

} // namespace qztest
