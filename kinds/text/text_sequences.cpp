/*
 * Turns the value of an "AddSequence" line into words with their end offsets, and gives such
 * sequences to the engine as a user model attached to a text object. The parser fills a part's
 * text and marks; a sentence leaves the marks at -1, which is the sign on which it is later cut by
 * an engine segmenter. attachUserModel drives the engine side: it creates the builder, adds the
 * sequences one by one, builds the model, names it and attaches it. Word counts are not stored but
 * read from the marks, so the -1 after the last word has to stay.
 */
#include "kinds/text/text_sequences.h"

#include "document/script_values.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_text.h"
#include "recognition/engine_calls.h"

#include <limits>
#include <optional>

namespace quillane {

namespace {

// Tab to carriage return are the codes 9 to 13. Other blanks, such as a no-break space, are not
// accepted between words or lists and make the line fail.
bool isAsciiSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Appends a word to the part; false when the part is full.
bool appendWord(SequenceObject::Part& part, const std::wstring& word)
{
    const std::size_t count = part.wordCount();
    // Refusing the 128th word leaves the last mark at -1.
    if (count >= SequenceObject::kMaxWords)
        return false;
    // Words are joined without a separator, as the marks alone divide them: "New York" and "Paris"
    // give the text "New YorkParis" with the marks 8 and 13.
    part.text += narrowToUtf8(word);
    // Marks are 32-bit offsets. The text has already grown when this refuses, so the part must
    // then be dropped, as readSequence does with its local value.
    if (part.text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    part.marks[count] = static_cast<std::int32_t>(part.text.size());
    return true;
}

// Lists of quoted words: { "a", "b" } { "x", "y" }.
bool readWordLists(const std::wstring& text, SequenceObject& sequence)
{
    enum class State { outside, inList, inWord } state = State::outside;
    // Counts closed lists, so it is still 0 inside the first list and 1 inside the second.
    int lists = 0;
    std::wstring word;
    bool escaped = false;
    for (const wchar_t c : text) {
        switch (state) {
        case State::outside:
            if (c == L'{' && lists < 2)
                state = State::inList;
            else if (!isAsciiSpace(c))
                return false;  // text between lists, or a third list
            break;
        case State::inList:
            if (c == L'"') {
                word.clear();
                state = State::inWord;
            } else if (c == L'}') {
                ++lists;
                state = State::outside;
            } else if (!isAsciiSpace(c) && c != L',') {
                // A comma counts as a blank here, so it may be left out or repeated: { "a" "b" }
                // reads like { "a", "b" }.
                return false;
            }
            break;
        case State::inWord:
            if (escaped) {
                word += c;
                escaped = false;
            } else if (c == L'\\') {
                escaped = true;
            } else if (c != L'"') {
                word += c;
            } else {
                if (word.empty() || !appendWord(lists == 0 ? sequence.words : sequence.transliterations, word))
                    return false;
                state = State::inList;
            }
            break;
        }
    }
    const std::size_t transliterations = sequence.transliterations.wordCount();
    // Ending in another state means an open brace or quote. An empty second list passes as no
    // transliterations; an empty first list fails.
    return state == State::outside && sequence.words.wordCount() > 0
        && (transliterations == 0 || transliterations == sequence.words.wordCount());
}

// The word ends of a sentence as the engine cuts it, with the text object's
// lexical knowledge; none when the engine refuses.
std::optional<std::size_t> segmentSentence(qzEngine engine, qzObject textObject, const std::string& sentence,
                                           SequenceObject::Marks& marks)
{
    const EngineApi& api = engineApi();
    const EngineHandle shared = borrowedEngine(engine);
    const auto* attachments = engineInterface<qzAttachmentsTable>(engine, QZ_IF_ATTACHMENTS);
    const auto* binding = engineInterface<qzSegmenterBindingTable>(engine, QZ_IF_SEGMENTER_BINDING);
    const auto* segmenters = engineInterface<qzSegmenterTable>(engine, QZ_IF_SEGMENTER);
    if (!attachments || !binding || !segmenters)
        return std::nullopt;
    const EngineObjectRef segmenter = createEngineObject(shared, QZ_T_SEGMENTER);
    if (segmenter.object() == nullptr)
        return std::nullopt;

    const std::int32_t count = attachments->attachmentCount(engine, textObject);
    // Only the first lexical knowledge is bound.
    bool bound = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const EngineObjectRef resource(shared, attachments->attachmentAt(engine, textObject, i));
        if (resource.object() != nullptr
            && api.qzIsCompatible(engine, api.qzGetType(engine, resource.object()), QZ_T_TEXT_RESOURCE) == 1) {
            bound = binding->bindLexicalKnowledge(engine, segmenter.object(), resource.object()) == 1;
            // The search ends at the first text resource even when binding it failed; bound then
            // stays false and nothing is attached below.
            break;
        }
    }
    // Once knowledge is bound, the segmenter gets all attachments of the text object, the bound
    // one included. Without it the sentence is cut by a plain segmenter.
    for (std::int32_t i = 0; bound && i < count; ++i) {
        const EngineObjectRef resource(shared, attachments->attachmentAt(engine, textObject, i));
        if (attachments->attach(engine, segmenter.object(), resource.object()) != 1)
            return std::nullopt;
    }

    const qzText text = engineText(sentence);
    const std::int32_t words = segmenters->segment(engine, segmenter.object(), nullptr, &text, marks.data(),
                                                   static_cast<std::int32_t>(marks.size()));
    // A count equal to the capacity is refused too, which keeps a sentence to the same 127 words
    // as a list.
    if (words < 0 || static_cast<std::size_t>(words) >= marks.size())
        return std::nullopt;
    return static_cast<std::size_t>(words);
}

} // namespace

std::size_t SequenceObject::Part::wordCount() const
{
    std::size_t count = 0;
    // The size check ends the count in an array without any -1. A real mark cannot be -1, as marks
    // are byte offsets from 0 up.
    while (count < marks.size() && marks[count] != -1)
        ++count;
    return count;
}

bool readSequence(std::wistream& in, SequenceObject& sequence)
{
    std::wstring text;
    if (!readRestOfLine(in, text))
        return false;
    SequenceObject value;
    // One opening brace anywhere makes the line a list, so a sentence cannot contain one.
    if (text.find(L'{') == std::wstring::npos)
        value.words.text = narrowToUtf8(text);
    else if (!readWordLists(text, value))
        return false;
    // The caller's sequence changes only here, so a failed read leaves it as it was.
    sequence = std::move(value);
    return true;
}

bool addSequenceToUserModel(qzEngine engine, qzObject textObject, qzObject builder, const SequenceObject& sequence)
{
    const auto* builders = engineInterface<qzUserModelBuilderTable>(engine, QZ_IF_USER_MODEL_BUILDER);
    if (builders == nullptr)
        return false;
    // A copy, because segmentation writes the word ends into it and the sequence is const.
    SequenceObject::Marks marks = sequence.words.marks;
    std::size_t count = sequence.words.wordCount();
    if (count == 0) {
        const std::optional<std::size_t> segmented = segmentSentence(engine, textObject, sequence.words.text, marks);
        if (!segmented)
            return false;
        count = *segmented;
    }
    const qzText words = engineText(sequence.words.text);
    const auto wordCount = static_cast<std::int32_t>(count);
    // One word count serves both mark arrays of the call below, which relies on readSequence
    // having refused lists of different lengths.
    if (sequence.transliterations.wordCount() == 0)
        return builders->addSequence(engine, builder, nullptr, &words, marks.data(), wordCount) == 1;
    const qzText transliterations = engineText(sequence.transliterations.text);
    return builders->addSequenceWithTransliteration(engine, builder, nullptr, &words, marks.data(), &transliterations,
                                                    sequence.transliterations.marks.data(), wordCount) == 1;
}

void attachUserModel(qzEngine engine, qzObject textObject, const std::vector<SequenceObject>& sequences)
{
    const EngineApi& api = engineApi();
    const EngineHandle shared = borrowedEngine(engine);
    const qzUserModelBuilderParams block{};
    EngineObjectRef builder(shared, api.qzCreateObjectEx(engine, QZ_T_USER_MODEL_BUILDER, &block, sizeof block));
    checkEngineCall(engine, builder.object() != nullptr);
    // The answer is dropped on purpose: a refused sequence is left out and the others still go in.
    // With no sequences at all a model is still built and attached.
    for (const SequenceObject& sequence : sequences)
        addSequenceToUserModel(engine, textObject, builder.object(), sequence);
    const auto& builders = requireEngineInterface<qzUserModelBuilderTable>(engine, QZ_IF_USER_MODEL_BUILDER);
    const EngineObjectRef model(shared, builders.build(engine, builder.object()));
    builder.release();
    checkEngineCall(engine, model.object() != nullptr);
    static constexpr char name[] = "user_model";
    // The length leaves out the closing zero: 11 bytes in the array, 10 in the name.
    const qzText nameText{name, sizeof name - 1};
    checkEngineCall(engine, setEngineProperty(engine, model.object(), QZ_P_USER_MODEL_NAME, nameText));
    const auto& attachments = requireEngineInterface<qzAttachmentsTable>(engine, QZ_IF_ATTACHMENTS);
    checkEngineCall(engine, attachments.attach(engine, textObject, model.object()) == 1);
}

} // namespace quillane
