// The text kind's tables on the loaded engine, and the reads the text
// recognizer and its result tree make, for the text and keyboard tests. dump()
// writes a result as the tree shows it, one line per candidate and segment:
//
//   "hello world" 0.9000 flags=64 src=en
//     [0:0:0-0:2:7] sel=0
//       "hello" 0.9000 src=en
#pragma once

#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_keyboard.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

// Common base of the text and keyboard tests. Helpers that return a qzObject hand it to the
// caller, who releases it; objects passed in stay the caller's. Most helpers check their engine
// calls with EXPECT, which records a failure and lets the test go on, so a null can still come
// back.
class TextEngineTest : public EngineTest {
protected:
    using Candidates = std::vector<std::pair<std::string, float>>;

    void SetUp() override
    {
        // Has to come first: the lookups below need the engine that the base class sets up.
        EngineTest::SetUp();
        // The addresses of the engine's own tables are kept, not copies, so these pointers are of
        // use only while the engine stays loaded.
        attachments = &table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
        binding = &table<qzInputBindingTable>(QZ_IF_INPUT_BINDING);
        runs = &table<qzRunTable>(QZ_IF_RUN);
        iterators = &table<qzIteratorTable>(QZ_IF_ITERATOR);
        characters = &table<qzCharacterCandidatesTable>(QZ_IF_CHARACTER_CANDIDATES);
        clears = &table<qzInputClearTable>(QZ_IF_INPUT_CLEAR);
        units = &table<qzInputUnitsTable>(QZ_IF_INPUT_UNITS);
        inputs = &table<qzInputTable>(QZ_IF_INPUT);
        strings = &table<qzStringCandidatesTable>(QZ_IF_STRING_CANDIDATES);
        compiles = &table<qzLexiconCompileTable>(QZ_IF_LEXICON_COMPILE);
        lexicons = &table<qzLexiconWordsTable>(QZ_IF_LEXICON_WORDS);
        textObjects = &table<qzTextObjectResultTable>(QZ_IF_TEXT_OBJECT_RESULT);
        results = &table<qzTextResultTable>(QZ_IF_TEXT_RESULT);
        candidates = &table<qzCandidateIteratorTable>(QZ_IF_CANDIDATE_ITERATOR);
        segments = &table<qzSegmentIteratorTable>(QZ_IF_SEGMENT_ITERATOR);
        taggers = &table<qzTaggerTable>(QZ_IF_TAGGER);
        tagLists = &table<qzTagListTable>(QZ_IF_TAG_LIST);
        tagIterators = &table<qzTagIteratorTable>(QZ_IF_TAG_ITERATOR);
        segmenters = &table<qzSegmenterTable>(QZ_IF_SEGMENTER);
        builders = &table<qzUserModelBuilderTable>(QZ_IF_USER_MODEL_BUILDER);
        support = &table<qzObjectSupportTable>(QZ_IF_OBJECT_SUPPORT);
        layouts = &table<qzInputLayoutTable>(QZ_IF_INPUT_LAYOUT);
        segmenterBinding = &table<qzSegmenterBindingTable>(QZ_IF_SEGMENTER_BINDING);
    }

    // Reports a failed creation together with the engine's error code, but still returns the null
    // object.
    qzObject create(qzTypeId type) const
    {
        qzObject object = api.CreateObject(engine, type);
        EXPECT_NE(object, nullptr) << "type " << type << ": " << std::hex << error();
        return object;
    }

    qzObject utf8() const
    {
        // The charset is chosen by name through the creation parameters, which is why this cannot
        // go through create().
        const qzCharsetName name{"UTF-8"};
        return api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
    }

    // A resource file's document, loaded; the test fails when it does not load.
    qzObject resource(const std::string& document) const
    {
        // For documents that are meant to load. Tests of refused documents call load() themselves
        // and expect null.
        qzObject loaded = load(document);
        EXPECT_NE(loaded, nullptr) << std::hex << error() << " for " << document;
        return loaded;
    }

    // `words` is pasted in as the inside of a JSON list, so it must bring its own quotes and
    // commas, as in "a", "b". Neither argument is escaped.
    static std::string wordsResource(const std::string& name, const std::string& words)
    {
        return R"({"qzres": 1, "type": "text", "name": ")" + name + R"(", "words": [)" + words + "]}";
    }

    // A stroke through the points (x, y pairs).
    qzBool addStroke(qzObject input, const std::vector<float>& xy, int32_t id = -1) const
    {
        // Hands over the interleaved pairs without copying them: x starts at element 0, y at
        // element 1, and both advance by 8 bytes, the size of two floats. Six floats make three
        // points. The list must hold at least one pair.
        return inputs->addStroke(engine, input, xy.data(), 8, xy.data() + 1, 8, static_cast<int32_t>(xy.size() / 2),
                                 id);
    }

    // A short horizontal stroke from (x, y).
    qzBool tick(qzObject input, float x, float y = 10) const { return addStroke(input, {x, y, x + 4, y + 8, x + 8, y}); }

    // Returns the engine's answer unchecked, so a test can also expect a refusal.
    qzBool addString(qzObject input, const std::string& text) const
    {
        // Kept in a local variable because the call takes the address of the record.
        const qzText label = engineText(text);
        return inputs->addString(engine, input, nullptr, &label);
    }

    // Builds a list of alternatives with their probabilities, in the order given. With `typed`
    // set, every entry goes in through the slot for typed candidates instead of the plain one.
    qzObject characterList(const Candidates& list, bool typed = false) const
    {
        qzObject made = create(QZ_T_CHARACTER_CANDIDATES);
        for (const auto& [text, probability] : list) {
            const qzText record = engineText(text);
            // The two slots take the same arguments, so the choice between them is made in place
            // and the call is written once.
            EXPECT_EQ((typed ? characters->addTypedCandidate : characters->addCandidate)(engine, made, nullptr,
                                                                                          &record, probability),
                      1);
        }
        return made;
    }

    // Builds the candidate list, adds it at x and y with 10 and 10 for the last two arguments, and
    // releases the list whether or not the input took it. Only the engine's answer goes back to
    // the test.
    qzBool addCharacter(qzObject input, const Candidates& list, float x = 0, float y = 0) const
    {
        qzObject made = characterList(list);
        const qzBool done = inputs->addCharacter(engine, input, made, x, y, 10, 10);
        release(made);
        return done;
    }

    // The counterpart of addCharacter for whole strings: a temporary list is filled, offered to
    // the input and released, and the outcome of the last step is returned.
    qzBool addStringCandidates(qzObject input, const Candidates& list) const
    {
        qzObject made = create(QZ_T_STRING_CANDIDATES);
        for (const auto& [text, probability] : list) {
            const qzText record = engineText(text);
            EXPECT_EQ(strings->addCandidate(engine, made, nullptr, &record, probability), 1);
        }
        const qzBool done = inputs->addStringCandidates(engine, input, made);
        release(made);
        return done;
    }

    void attach(qzObject owner, qzObject object) const
    {
        EXPECT_EQ(attachments->attach(engine, owner, object), 1) << std::hex << error();
    }

    void attachResource(qzObject textObject, const std::string& document) const
    {
        qzObject loaded = resource(document);
        attach(textObject, loaded);
        // Gives up only this helper's own reference. The attachment has to keep the resource
        // alive, since the run that needs it comes later.
        release(loaded);
    }

    // The size passed on is that of T, so the argument must have the property's exact type: 1.0
    // would send 8 bytes where 1.0f sends 4. Where the type is not plain from the value, name it
    // in the call.
    template <class T>
    void setProperty(qzObject object, qzPropertyId id, T value) const
    {
        EXPECT_EQ(api.SetProperty(engine, object, id, &value, sizeof value), 1) << std::hex << id << ": " << error();
    }

    // Binds, runs and takes the result, as the end of a field does; null
    // when the run fails.
    qzObject run(qzObject textObject, qzObject input) const
    {
        EXPECT_EQ(binding->setInput(engine, textObject, input), 1) << std::hex << error();
        // A failed run is not counted as a test failure here. It returns null before anything else
        // calls the engine, so error() still holds the run's code for the caller.
        if (runs->run(engine, textObject, nullptr, nullptr) != 1)
            return nullptr;
        qzObject result = textObjects->result(engine, textObject, 0);
        EXPECT_NE(result, nullptr) << std::hex << error();
        return result;
    }

    // The whole recognition of a field: a text object with the resource
    // documents attached, the input run, the objects released but the result.
    qzObject recognize(qzObject input, const std::vector<std::string>& documents) const
    {
        // Documents are attached in the order given, which matters when several of them apply. The
        // input is not released, so one input can serve several recognitions. A failed run gives
        // null here too.
        qzObject textObject = create(QZ_T_TEXT_OBJECT);
        for (const std::string& document : documents)
            attachResource(textObject, document);
        qzObject result = run(textObject, input);
        release(textObject);
        return result;
    }

    // The label through the two calls of the output protocol.
    std::string label(qzObject iterator, qzObject charset = nullptr) const
    {
        // The first call, with null bytes and length 0, only asks for the length. The second
        // passes a buffer of that size and fills it.
        qzTextBuffer buffer{nullptr, 0};
        EXPECT_EQ(candidates->label(engine, iterator, charset, &buffer), 1) << std::hex << error();
        std::string text(buffer.length, '\0');
        buffer.bytes = text.data();
        EXPECT_EQ(candidates->label(engine, iterator, charset, &buffer), 1) << std::hex << error();
        // Takes the length reported by the second call, as that is what was actually written.
        text.resize(buffer.length);
        return text;
    }

    // The ranges of a segment or tag iterator through the two calls.
    template <class Slot>
    std::string ranges(Slot slot, qzObject iterator) const
    {
        // Same two steps as for labels, but counted in ranges. A failing slot gives the text
        // "failed" rather than a test failure, so it shows up in the compared dump at the place
        // where it happened.
        qzInputRangeBuffer buffer{nullptr, 0};
        if (slot(engine, iterator, &buffer) != 1)
            return "failed";
        std::vector<qzInputRange> read(buffer.count);
        buffer.ranges = read.data();
        if (slot(engine, iterator, &buffer) != 1)
            return "failed";
        std::string text;
        for (const qzInputRange& r : read) {
            // Room for the longest case: six 32-bit numbers of up to 11 characters, five
            // separators, the leading comma and the final zero come to 73.
            char one[80];
            std::snprintf(one, sizeof one, "%s%d:%d:%d-%d:%d:%d", text.empty() ? "" : ",", r.firstUnit, r.firstStroke,
                          r.firstPoint, r.lastUnit, r.lastStroke, r.lastPoint);
            text += one;
        }
        return text;
    }

    // The first candidate's label of a result ("" for an empty result).
    std::string firstLabel(qzObject result) const
    {
        // The end is checked first, because an empty result has no candidate whose label could be
        // read.
        qzObject it = results->candidates(engine, result);
        const std::string text = iterators->atEnd(engine, it) == 0 ? label(it) : "";
        release(it);
        return text;
    }

    // The result as the tree shows it, `depth` levels of candidates deep.
    std::string dump(qzObject result, int depth) const
    {
        // `depth` counts levels of candidates: 1 prints the top candidates alone, 2 adds their
        // segments with the candidates of each, and so on.
        std::string out;
        qzObject it = results->candidates(engine, result);
        dumpCandidates(out, it, depth, 0);
        release(it);
        return out;
    }

    // The characters of the first candidate of the result's word-th word:
    // "range first/second;" each; a character's candidates have no segments.
    std::string characterReadings(qzObject result, int word) const
    {
        // Goes down result, first candidate, its word segments, the chosen word's first candidate,
        // then that word's character segments. `word` counts from 0 and must lie within the
        // result, since the loop that steps to it does not check for the end.
        qzObject top = results->candidates(engine, result);
        qzObject words = candidates->segments(engine, top);
        for (int i = 0; i < word; ++i)
            segments->next(engine, words);
        qzObject first = segments->candidates(engine, words);
        qzObject letters = candidates->segments(engine, first);
        std::string read;
        for (; segments->atEnd(engine, letters) == 0; segments->next(engine, letters)) {
            qzObject letter = segments->candidates(engine, letters);
            // Range and label of the best reading are taken before the iterator moves on. A
            // character with a second reading gives, for example, "0:0:0-0:0:2 a/o;", one without
            // it "0:0:0-0:0:2 a;".
            read += ranges(segments->ranges, letters) + " " + label(letter);
            // Even at the lowest level the call gives an iterator, one that is already at its end,
            // and it has to be released like the others.
            qzObject deepest = candidates->segments(engine, letter);
            EXPECT_EQ(iterators->atEnd(engine, deepest), 1);
            release(deepest);
            candidates->next(engine, letter);
            if (candidates->atEnd(engine, letter) == 0)
                read += "/" + label(letter);
            read += ";";
            release(letter);
        }
        // These four stay open for the whole walk and are released from the innermost outwards;
        // the per-character iterators were released inside the loop.
        for (qzObject o : {letters, first, words, top})
            release(o);
        return read;
    }

    // Writes one line per tag: the type, a space and the ranges. A tag without ranges keeps the
    // space, so an expected line such as "99 " ends in one.
    std::string dumpTags(qzObject tagList) const
    {
        std::string out;
        qzObject it = tagLists->iterator(engine, tagList);
        for (; tagIterators->atEnd(engine, it) == 0; tagIterators->next(engine, it))
            out += std::to_string(tagIterators->type(engine, it)) + " " + ranges(tagIterators->ranges, it) + "\n";
        release(it);
        return out;
    }

    // The tables belong to the engine and are not released here. They are null until SetUp has
    // run, so helpers must not be called from a test's constructor.
    const qzAttachmentsTable* attachments = nullptr;
    const qzInputBindingTable* binding = nullptr;
    const qzRunTable* runs = nullptr;
    const qzIteratorTable* iterators = nullptr;
    const qzCharacterCandidatesTable* characters = nullptr;
    const qzInputClearTable* clears = nullptr;
    const qzInputUnitsTable* units = nullptr;
    const qzInputTable* inputs = nullptr;
    const qzStringCandidatesTable* strings = nullptr;
    const qzLexiconCompileTable* compiles = nullptr;
    const qzLexiconWordsTable* lexicons = nullptr;
    const qzTextObjectResultTable* textObjects = nullptr;
    const qzTextResultTable* results = nullptr;
    const qzCandidateIteratorTable* candidates = nullptr;
    const qzSegmentIteratorTable* segments = nullptr;
    const qzTaggerTable* taggers = nullptr;
    const qzTagListTable* tagLists = nullptr;
    const qzTagIteratorTable* tagIterators = nullptr;
    const qzSegmenterTable* segmenters = nullptr;
    const qzUserModelBuilderTable* builders = nullptr;
    const qzObjectSupportTable* support = nullptr;
    const qzInputLayoutTable* layouts = nullptr;
    const qzSegmenterBindingTable* segmenterBinding = nullptr;

private:
    // Prints all candidates from the iterator's current position and leaves it at its end; the
    // caller still owns and releases it. It calls itself for transliterations and for the
    // candidates of segments.
    void dumpCandidates(std::string& out, qzObject it, int depth, int indent) const
    {
        // An indent step is two spaces. Segment lines stand one step in from their candidate and
        // the candidates below them two, so candidate levels start at columns 0, 4 and 8.
        const std::string pad(static_cast<size_t>(2 * indent), ' ');
        for (; candidates->atEnd(engine, it) == 0; candidates->next(engine, it)) {
            char score[32];
            // Four decimals hide the rounding of floats, so a score of 0.72 compares as the text
            // 0.7200.
            std::snprintf(score, sizeof score, " %.4f", candidates->normalizedScore(engine, it));
            out += pad + "\"" + label(it) + "\"" + score;
            // -1 stands for no flags at all and is left out of the line, whereas flags of 0 would
            // be printed.
            if (const int32_t flags = candidates->flags(engine, it); flags != -1)
                out += " flags=" + std::to_string(flags);
            // A ratio of 0 is left out too. Others are printed with the six decimals of
            // std::to_string, so 0.126 reads 0.126000.
            if (const float sdr = candidates->spellingDistortionRatio(engine, it); sdr != 0)
                out += " sdr=" + std::to_string(sdr);
            // Large enough for the longest source a scripted answer may carry, 55 bytes. When the
            // call does not succeed, as for a candidate without a source, the line simply goes
            // without it.
            char source[56];
            qzTextBuffer buffer{source, sizeof source};
            if (candidates->source(engine, it, nullptr, &buffer) == 1)
                out += " src=" + std::string(source, buffer.length);
            qzObject spelled = candidates->transliterations(engine, it);
            // Null means that the candidate has no transliterations. Both branches end the
            // candidate's line, and the first must do so before the nested lines are added.
            if (spelled != nullptr) {
                out += " translit sel=" + std::to_string(candidates->selectedTransliteration(engine, it)) + "\n";
                // Depth 1 prints the spellings alone and does not look for segments below them.
                dumpCandidates(out, spelled, 1, indent + 2);
                release(spelled);
            } else {
                out += "\n";
            }
            // Stops the descent at the requested depth. The loop still advances to the next
            // candidate, because `continue` runs its step.
            if (depth <= 1)
                continue;
            qzObject segment = candidates->segments(engine, it);
            for (; segments->atEnd(engine, segment) == 0; segments->next(engine, segment)) {
                // Ranges and selection are those of the segment the iterator stands on, so the
                // line is written before the walk goes into its candidates and on to the next
                // segment.
                out += pad + "  [" + ranges(segments->ranges, segment) +
                       "] sel=" + std::to_string(segments->selectedCandidate(engine, segment)) + "\n";
                qzObject inner = segments->candidates(engine, segment);
                // One level fewer remains for the candidates of this segment, which is what ends
                // the recursion.
                dumpCandidates(out, inner, depth - 1, indent + 2);
                release(inner);
            }
            release(segment);
        }
    }
};

} // namespace qztest
