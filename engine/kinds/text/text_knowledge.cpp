/*
 * Implements the word sources and helpers that text recognition draws on, and the entry points
 * through which an application fills them. Words enter a lexicon one at a time until it is
 * compiled, or enter a user model builder as text cut at byte marks; the builder's content is then
 * copied into a user model. The segmenter produces marks in the form the builder takes. The tagger
 * holds the weights that decide which tags are looked for and the tags the last run left behind,
 * so those can be read only after a run. At the end the types, their function tables and their
 * properties are entered in the registry.
 */
#include "engine/kinds/text/text_knowledge.h"

#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/resource.h"
#include "engine/core/text.h"

#include <cstring>

namespace qzengine {

namespace {

// The UTF-8 text of a slot that hands out byte offsets.
std::string utf8Argument(Engine& engine, qzObject charset, const qzText* text)
{
    // The caller's marks are byte offsets into this very text. Text in another charset could
    // change length when converted to UTF-8, and the offsets would no longer fit.
    require(charsetOf(engine, charset) == Charset::Encoding::Utf8, QZ_E_INVALID_ARGUMENT);
    return readText(text);
}

// Works on single bytes of UTF-8: the bytes of a multibyte character are all 0x80 or above, so
// none of them can match. A no-break space therefore counts as part of a word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The pieces of text ending at the marks, which must rise within the text
// and cut it between characters.
std::vector<std::string> piecesAt(const std::string& text, const int32_t* marks, int32_t count)
{
    // A null marks pointer is accepted only with a count of 0, which yields no pieces.
    require(count >= 0 && count <= 127 && (marks != nullptr || count == 0), QZ_E_INVALID_ARGUMENT);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Each mark must lie past the one before, so a repeated mark or a first mark of 0 is
        // refused. The sign is tested first because the cast turns a negative mark into a huge
        // unsigned value.
        require(marks[i] >= 0 && static_cast<size_t>(marks[i]) > start && static_cast<size_t>(marks[i]) <= text.size(),
                QZ_E_INVALID_ARGUMENT);
        const size_t end = static_cast<size_t>(marks[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx. In a two-byte character 0xC3 0xA9, a
        // mark of 1 lands on 0xA9 and is refused. A mark at the very end has no byte to look at
        // and is allowed.
        require(end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80, QZ_E_INVALID_ARGUMENT);
        // For "ab cd" with marks 2 and 5 the pieces are "ab" and " cd", which trims to "cd". A
        // piece of blanks alone stays in the list as an empty string, so piece i still belongs to
        // mark i. Text after the last mark is ignored.
        pieces.push_back(trimmed(std::string_view(text).substr(start, end - start)));
        start = end;
    }
    return pieces;
}

} // namespace

void WordStore::add(std::string word)
{
    // bytes_ cannot pass kMaxKnownBytes because this check comes before the addition, so the
    // subtraction does not wrap below zero.
    require(words_.size() < kMaxKnownWords && word.size() <= kMaxKnownBytes - bytes_, QZ_E_INPUT_LIMIT_EXCEEDED);
    bytes_ += word.size();
    words_.push_back(std::move(word));
}

void Lexicon::add(std::string word)
{
    // Compiling freezes the word list. TextObject::accepts takes only compiled lexicons, so the
    // words of an attached lexicon no longer change.
    require(!compiled_, QZ_E_INVALID_STATE);
    words_.add(std::move(word));
}

UserModel::UserModel(std::vector<std::string> words, std::vector<std::string> transliterations)
    : Object(QZ_T_USER_MODEL), words_(std::move(words)), transliterations_(std::move(transliterations))
{
}

void UserModelBuilder::addSequence(const std::string& text, const int32_t* marks, int32_t count,
                                   const std::string* translit, const int32_t* translitMarks)
{
    const std::vector<std::string> words = piecesAt(text, marks, count);
    // Without a transliteration these stay empty strings, one per word. With one, the same count
    // is used for both cuts and gives equally many pieces, so the indexes below match.
    std::vector<std::string> spelled(words.size());
    if (translit != nullptr)
        spelled = piecesAt(*translit, translitMarks, count);
    // Checked whole before anything is kept: a refused sequence adds nothing.
    size_t bytes = 0;
    for (size_t i = 0; i < words.size(); ++i)
        bytes += words[i].size() + spelled[i].size();
    require(bytes <= kMaxKnownBytes && words_.words().size() + words.size() <= kMaxKnownWords, QZ_E_INPUT_LIMIT_EXCEEDED);
    for (size_t i = 0; i < words.size(); ++i) {
        // A blank piece is dropped together with its transliteration, so that an index means the
        // same word in both lists.
        if (words[i].empty())
            continue;
        words_.add(words[i]);
        transliterations_.add(spelled[i]);
    }
}

Ref<UserModel> UserModelBuilder::build(Engine& engine) const
{
    // The model gets its own copies, since its constructor takes the lists by value and the
    // builder is const here. Sequences added later show up only in models built after that.
    return engine.make<UserModel>(words_.words(), transliterations_.words());
}

void Tagger::setSensitivity(int32_t type, float weight)
{
    // The array size sets the range, 0 to 12. NaN fails the comparison with 0, and infinity fails
    // isfinite.
    require(type >= 0 && static_cast<size_t>(type) < weights_.size() && weight >= 0.0f && std::isfinite(weight),
            QZ_E_INVALID_ARGUMENT);
    weights_[static_cast<size_t>(type)] = weight;
    // Kept apart from the weight because a weight of 0 would otherwise be ambiguous: an untouched
    // type falls back to its default in detects(), while an explicit 0 turns it off.
    set_[static_cast<size_t>(type)] = true;
}

bool Tagger::detects(int32_t type) const
{
    if (type < 0 || static_cast<size_t>(type) >= weights_.size())
        return false;
    const size_t index = static_cast<size_t>(type);
    if (set_[index])
        return weights_[index] > 0.0f;
    // Defaults for types whose sensitivity was never set. With QZ_TAG_TEXT_LINE set to 0, the
    // branch above has already returned false.
    return type == QZ_TAG_TEXT_LINE || type == QZ_TAG_TEXT_BLOCK || type == QZ_TAG_SCRATCH_OUT;
}

const std::shared_ptr<const TagList>& Tagger::lastTags() const
{
    // TextObject::run stores an empty list when it has no tags, so null means that no run has
    // reported yet.
    require(lastTags_ != nullptr, QZ_E_INVALID_STATE);
    return lastTags_;
}

namespace {

// --- 153, 351: lexicon ---

qzBool compileLexicon(qzEngine e, qzObject lexicon, void* progressCallback, void* userData)
{
    return slot<Lexicon>(
        "153/1", e, lexicon, qzBool{0},
        [](Engine&, Lexicon& target) {
            target.compile();
            return qzBool{1};
        },
        progressCallback, userData);
}

qzBool addLexiconWord(qzEngine e, qzObject lexicon, qzObject charset, const qzText* word)
{
    return slot<Lexicon>(
        "351/0", e, lexicon, qzBool{0},
        [&](Engine& engine, Lexicon& target) {
            // Nothing here trims the word or looks for duplicates, so adding one twice stores it
            // twice.
            target.add(readText(word, charsetOf(engine, charset)));
            return qzBool{1};
        },
        charset, word);
}

// --- 403: tagger ---

qzBool setDetectionSensitivity(qzEngine e, qzObject tagger, int32_t tagType, float weight)
{
    return slot<Tagger>(
        "403/1", e, tagger, qzBool{0},
        [&](Engine&, Tagger& target) {
            target.setSensitivity(tagType, weight);
            return qzBool{1};
        },
        tagType, weight);
}

qzObject taggerTags(qzEngine e, qzObject tagger)
{
    return slot<Tagger>("403/2", e, tagger, qzObject{}, [](Engine& engine, Tagger& source) {
        // Each call wraps the shared tags of the last run in a new object. A later run gives the
        // tagger another list and leaves this one as it was.
        return engine.handOut(engine.make<TextTagList>(source.lastTags()));
    });
}

// --- 406 and its binding: segmenter ---

int32_t segment(qzEngine e, qzObject segmenter, qzObject charset, const qzText* sentence, int32_t* marks,
                int32_t capacity)
{
    return slot<Segmenter>(
        "406/0", e, segmenter, int32_t{-1},
        [&](Engine& engine, Segmenter&) {
            const std::string text = utf8Argument(engine, charset, sentence);
            require(capacity >= 0 && (marks != nullptr || capacity == 0), QZ_E_INVALID_ARGUMENT);
            int32_t words = 0;
            // Marks are the byte offsets just past each word. "ab cd" with capacity 4 writes 2, 5
            // and -1 and returns 2; with capacity 1 it writes 2 and still returns 2. Capacity 0
            // with null marks only counts the words.
            for (size_t at = 0; at < text.size();) {
                if (isBlank(text[at])) {
                    ++at;
                    continue;
                }
                while (at < text.size() && !isBlank(text[at]))
                    ++at;
                if (words < capacity)
                    marks[words] = static_cast<int32_t>(at);
                ++words;
            }
            // The -1 is written only when a slot is left over; otherwise the caller has to go by
            // the returned count. It must not be counted when the marks go on to addSequence,
            // which refuses negative marks.
            if (words < capacity)
                marks[words] = -1;
            return words;
        },
        charset, sentence, capacity);
}

qzBool bindLexicalKnowledge(qzEngine e, qzObject segmenter, qzObject resource)
{
    return slot<Segmenter>(
        "binding/0", e, segmenter, qzBool{0},
        [&](Engine& engine, Segmenter& target) {
            Object& knowledge = engine.object(resource);
            // Checked before bind, so a refused object leaves the earlier binding in place.
            require(engine.registry().compatible(knowledge.type(), QZ_T_TEXT_RESOURCE), QZ_E_INVALID_OBJECT);
            target.bind(knowledge);
            return qzBool{1};
        },
        resource);
}

// --- 407: user-model builder ---

qzBool addSequence(qzEngine e, qzObject builder, qzObject charset, const qzText* text, const int32_t* marks,
                   int32_t count)
{
    return slot<UserModelBuilder>(
        "407/0", e, builder, qzBool{0},
        [&](Engine& engine, UserModelBuilder& target) {
            target.addSequence(utf8Argument(engine, charset, text), marks, count, nullptr, nullptr);
            return qzBool{1};
        },
        charset, text, count);
}

qzBool addSequenceWithTransliteration(qzEngine e, qzObject builder, qzObject charset, const qzText* text,
                                      const int32_t* marks, const qzText* translit, const int32_t* translitMarks,
                                      int32_t count)
{
    return slot<UserModelBuilder>(
        "407/1", e, builder, qzBool{0},
        [&](Engine& engine, UserModelBuilder& target) {
            // Each text has its own byte marks, but one count covers both lists, so the
            // transliteration must be cut into as many pieces as the text.
            const std::string spelled = utf8Argument(engine, charset, translit);
            target.addSequence(utf8Argument(engine, charset, text), marks, count, &spelled, translitMarks);
            return qzBool{1};
        },
        charset, text, translit, count);
}

qzObject buildUserModel(qzEngine e, qzObject builder)
{
    return slot<UserModelBuilder>("407/3", e, builder, qzObject{}, [](Engine& engine, UserModelBuilder& source) {
        return engine.handOut(source.build(engine));
    });
}

// --- the user model's name: a text record, copied ---

void storeUserModelName(Object& object, const void* value)
{
    // value is untyped memory, so the record is copied out instead of being read through a cast
    // pointer that might be misaligned.
    qzText record;
    std::memcpy(&record, value, sizeof record);
    // The cast is unchecked: the object must be a UserModel.
    static_cast<UserModel&>(object).setName(readText(&record));
}

void loadUserModelName(const Object& object, void* out)
{
    const std::string& name = static_cast<const UserModel&>(object).name();
    // The record points into the model's own string and holds only until the name is set again or
    // the model is destroyed.
    const qzText record{name.data(), name.size()};
    std::memcpy(out, &record, sizeof record);
}

// The registry receives the addresses of these tables; as constants at namespace scope they last
// as long as the program. The tables without named members depend on the member order of their
// struct.
constexpr qzLexiconCompileTable kCompileTable = {.compile = compileLexicon};
constexpr qzLexiconWordsTable kWordsTable = {addLexiconWord};
constexpr qzTaggerTable kTaggerTable = {.setDetectionSensitivity = setDetectionSensitivity, .tags = taggerTags};
constexpr qzSegmenterTable kSegmenterTable = {segment};
constexpr qzSegmenterBindingTable kBindingTable = {bindLexicalKnowledge};
constexpr qzUserModelBuilderTable kBuilderTable = {.addSequence = addSequence,
                                                   .addSequenceWithTransliteration = addSequenceWithTransliteration,
                                                   .build = buildUserModel};

template <class T>
Ref<Object> make(Engine& engine)
{
    return engine.make<T>();
}

Ref<Object> builderFromBlock(Engine& engine, const void*, size_t size)
{
    // Its 16 bytes carry nothing the substitute uses.
    require(size == sizeof(qzUserModelBuilderParams), QZ_E_INVALID_SIZE);
    return engine.make<UserModelBuilder>();
}

} // namespace

void registerTextKnowledge(Registry& registry)
{
    registry.addType({.id = QZ_T_LEXICON, .interfaces = {QZ_IF_LEXICON_WORDS, QZ_IF_LEXICON_COMPILE}, .create = make<Lexicon>});
    // Registered without a create function, because a user model gets its words from
    // UserModelBuilder::build.
    registry.addType({.id = QZ_T_USER_MODEL});
    registry.addType({.id = QZ_T_USER_MODEL_BUILDER, .interfaces = {QZ_IF_USER_MODEL_BUILDER},
                      .createFromBlock = builderFromBlock});
    registry.addType({.id = QZ_T_SEGMENTER, .interfaces = {QZ_IF_SEGMENTER, QZ_IF_ATTACHMENTS}, .create = make<Segmenter>});
    registry.addType({.id = QZ_T_TAGGER, .interfaces = {QZ_IF_TAGGER}, .create = make<Tagger>});
    registry.addType({.id = QZ_T_PREDICTOR, .create = make<Predictor>});
    registry.addInterface(QZ_IF_LEXICON_COMPILE, &kCompileTable);
    registry.addInterface(QZ_IF_LEXICON_WORDS, &kWordsTable);
    registry.addInterface(QZ_IF_TAGGER, &kTaggerTable);
    registry.addInterface(QZ_IF_SEGMENTER, &kSegmenterTable);
    registry.addInterface(QZ_IF_SEGMENTER_BINDING, &kBindingTable);
    registry.addInterface(QZ_IF_USER_MODEL_BUILDER, &kBuilderTable);
    // The size is that of the text record, not of the name it refers to.
    registry.addProperty({.id = QZ_P_USER_MODEL_NAME, .size = sizeof(qzText), .store = storeUserModelName,
                          .load = loadUserModelName});
    registry.addProperty({.id = QZ_P_WORD_COMPLETION_LIST_SIZE, .size = 4});
    registry.addProperty({.id = QZ_P_WORD_PREDICTION_LIST_SIZE, .size = 4});
}

} // namespace qzengine
