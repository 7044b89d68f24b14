/*
 * Turns the bound input into recognized text with the help of the attached objects. A run needs
 * setInput first; it then goes through the attachments in order, and a resource can end it early
 * with an error code or a scripted answer. Otherwise the words of resources, lexicons and user
 * models are merged into one list and go with the settings to recognizeText. The run stores a new
 * result for result() and passes its tags to the attached taggers. The last part registers the
 * type, its interfaces, and the defaults and checks of its properties.
 */
#include "engine/kinds/text/text_object.h"

#include "engine/core/call.h"
#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/kinds/text/text_input.h"
#include "engine/kinds/text/text_knowledge.h"

#include <cstring>

namespace qzengine {

namespace {

// Both tests are needed: the class shows that the object can be read as a Resource, the type id
// that it is one of the text kinds.
bool isTextResource(const Object& object)
{
    return dynamic_cast<const Resource*>(&object) != nullptr &&
           (object.type() == QZ_T_TEXT_RESOURCE || object.type() == QZ_T_TEXT_RESOURCE_312 ||
            object.type() == QZ_T_TEXT_RESOURCE_318 || object.type() == QZ_T_TEXT_RESOURCE_319);
}

std::string userModelSource(const UserModel& model)
{
    // What the application shows fits 55 bytes.
    const std::string& name = model.name();
    // A name that is too long is replaced as a whole, not cut short.
    return name.empty() || name.size() > kMaxResourceNameBytes ? "user_model" : name;
}

} // namespace

bool TextObject::accepts(const Object& object) const
{
    if (const auto* lexicon = dynamic_cast<const Lexicon*>(&object)) {
        // Fails with its own code instead of returning false, so the caller can tell a lexicon
        // that still needs compiling from an object of the wrong kind.
        require(lexicon->compiled(), QZ_E_NOT_COMPILED);
        return true;
    }
    return isTextResource(object) || dynamic_cast<const Tagger*>(&object) ||
           dynamic_cast<const Predictor*>(&object) || dynamic_cast<const UserModel*>(&object) ||
           dynamic_cast<const TapReader*>(&object);
}

void TextObject::setInput(Engine&, Object& input)
{
    auto* text = dynamic_cast<TextInput*>(&input);
    // Checked before the assignment, so a refused object leaves the earlier input bound.
    require(text != nullptr, QZ_E_INVALID_OBJECT);
    input_ = Ref<TextInput>(text);
}

TextSettings TextObject::settings() const
{
    // The type named in each read has to match the size registered for that property in
    // registerTextObject: one byte for the flags, four for the rest.
    TextSettings s;
    s.charListSize = property<uint32_t>(QZ_P_CHAR_LIST_SIZE);
    s.wordListSize = property<uint32_t>(QZ_P_WORD_LIST_SIZE);
    s.textListSize = property<uint32_t>(QZ_P_TEXT_LIST_SIZE);
    s.discardCase = property<uint8_t>(QZ_P_DISCARD_CASE_VARIATIONS) != 0;
    s.casing = property<int32_t>(QZ_P_CASING_SCHEME);
    s.accentuation = property<int32_t>(QZ_P_ACCENTUATION_SCHEME);
    s.outOfLexicon = property<uint8_t>(QZ_P_OUT_OF_LEXICON) != 0;
    return s;
}

TextRecognition TextObject::recognize(const SharedLayout& layout, bool taps) const
{
    // Searched for ahead of the main loop because a scripted answer returns from inside it,
    // possibly before a tagger attached later would be reached. With several taggers, only the
    // first one's sensitivities count.
    const Tagger* tagger = nullptr;
    for (const Ref<Object>& held : attached_)
        if (!tagger)
            tagger = dynamic_cast<const Tagger*>(held.get());

    std::vector<KnownWord> resourceWords, lexiconWords, modelWords;
    const TapReader* keys = nullptr;
    bool knowledge = false;
    for (const Ref<Object>& held : attached_) {
        if (const auto* resource = dynamic_cast<const Resource*>(held.get())) {
            knowledge = true;
            if (const auto code = resource->runError())
                fail(*code);
            if (const auto* answer = dynamic_cast<const TextAnswer*>(resource->answer())) {
                TextRecognition scripted = resolveTextAnswer(*answer, *layout);
                // Tags that come with the scripted answer win; they are worked out from the layout
                // only when the answer has none and a tagger is attached.
                if (scripted.tags == nullptr && tagger != nullptr)
                    scripted.tags = textTags(*layout, *tagger);
                return scripted;
            }
            const std::string source = resource->name().empty() ? "default" : resource->name();
            for (const std::string& word : resource->words())
                resourceWords.push_back({word, source});
        } else if (const auto* lexicon = dynamic_cast<const Lexicon*>(held.get())) {
            knowledge = true;
            for (const std::string& word : lexicon->words())
                lexiconWords.push_back({word, "lexicon"});
        } else if (const auto* model = dynamic_cast<const UserModel*>(held.get())) {
            knowledge = true;
            for (const std::string& word : model->words())
                modelWords.push_back({word, userModelSource(*model)});
        } else if (const auto* reader = dynamic_cast<const TapReader*>(held.get())) {
            knowledge = true;
            // The first attached tap reader is kept and later ones are ignored.
            keys = keys ? keys : reader;
        }
    }
    // Taggers and predictors do not set the flag, so they are not enough by themselves. A lexicon
    // without words is, because the flag marks the attachment and not its content.
    require(knowledge, QZ_E_MISSING_ALPHABET_KNOWLEDGE);
    // Words are gathered by kind and joined here, so resource words come first, then lexicon
    // words, then user model words, whatever the attach order. Within a kind the attach order
    // stays.
    resourceWords.insert(resourceWords.end(), lexiconWords.begin(), lexiconWords.end());
    resourceWords.insert(resourceWords.end(), modelWords.begin(), modelWords.end());
    return recognizeText(layout, std::make_shared<TextKnowledge>(std::move(resourceWords), settings()), taps, keys,
                         tagger);
}

void TextObject::run(Engine& engine)
{
    require(input_ != nullptr, QZ_E_INVALID_STATE);
    // Comes before any change to the object: if recognition fails, the earlier result and the
    // taggers' earlier tags remain.
    const TextRecognition recognition = recognize(input_->layout(), input_->strokesAreTaps());
    // A new object for each run, so a result handed out earlier keeps its content.
    result_ = engine.make<TextResult>(recognition.candidates);
    // Every attached tagger answers with the tags of this run.
    for (const Ref<Object>& held : attached_)
        if (auto* tagger = dynamic_cast<Tagger*>(held.get()))
            tagger->setLastTags(recognition.tags ? recognition.tags : std::make_shared<const TagList>());
}

const Ref<TextResult>& TextObject::result() const
{
    require(result_ != nullptr, QZ_E_INVALID_STATE);
    return result_;
}

namespace {

qzObject textObjectResult(qzEngine e, qzObject o, uint8_t partial)
{
    return slot<TextObject>(
        "401/1", e, o, qzObject{}, [](Engine& engine, TextObject& text) { return engine.handOut(text.result()); },
        partial);
}

constexpr qzTextObjectResultTable kResultTable = {.result = textObjectResult};

qzErrorCode casingScheme(const void* value)
{
    int32_t scheme;
    std::memcpy(&scheme, value, sizeof scheme);
    // A range check, so every value from QZ_CASE_STRICT to QZ_CASE_LAX passes, including those
    // between.
    return scheme >= QZ_CASE_STRICT && scheme <= QZ_CASE_LAX ? QZ_E_NO_ERROR : QZ_E_INVALID_ARGUMENT;
}

qzErrorCode accentuationScheme(const void* value)
{
    int32_t scheme;
    std::memcpy(&scheme, value, sizeof scheme);
    // Unlike the casing check this compares with two single values, so nothing between them would
    // pass.
    return scheme == QZ_ACCENTUATION_STRICT || scheme == QZ_ACCENTUATION_LAX ? QZ_E_NO_ERROR : QZ_E_INVALID_ARGUMENT;
}

} // namespace

void registerTextObject(Registry& registry)
{
    // The two settings types are abstract and have no create function; they serve as parents of
    // the text object type.
    registry.addType({.id = QZ_T_TEXT_SETTINGS_A, .abstract = true});
    registry.addType({.id = QZ_T_TEXT_SETTINGS_B, .abstract = true});
    registry.addType({.id = QZ_T_TEXT_OBJECT,
                      .parents = {QZ_T_TEXT_SETTINGS_A, QZ_T_TEXT_SETTINGS_B},
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_INPUT_BINDING, QZ_IF_RUN, QZ_IF_TEXT_OBJECT_RESULT},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<TextObject>(); }});
    registry.addInterface(QZ_IF_TEXT_OBJECT_RESULT, &kResultTable);

    const auto byte = [&registry](qzPropertyId id, uint8_t value) {
        registry.addProperty({.id = id, .size = 1, .defaultValue = propertyBytes(value)});
    };
    // The default's bytes are made from the type of value, so callers must pass a four-byte type
    // to agree with the size; hence the explicit uint32_t and int32_t below. Without a check
    // function, this registration sets no limit on the value.
    const auto word = [&registry](qzPropertyId id, auto value, qzErrorCode (*check)(const void*) = nullptr) {
        registry.addProperty({.id = id, .size = 4, .defaultValue = propertyBytes(value), .check = check});
    };
    byte(QZ_P_SPEED_QUALITY, 128);
    word(QZ_P_CHAR_LIST_SIZE, uint32_t{3});
    word(QZ_P_WORD_LIST_SIZE, uint32_t{5});
    word(QZ_P_TEXT_LIST_SIZE, uint32_t{10});
    byte(QZ_P_DISCARD_CASE_VARIATIONS, 0);
    word(QZ_P_CASING_SCHEME, int32_t{QZ_CASE_LEGACY}, casingScheme);
    word(QZ_P_ACCENTUATION_SCHEME, int32_t{QZ_ACCENTUATION_STRICT}, accentuationScheme);
    byte(QZ_P_DISCARD_ACCENT_VARIATIONS, 0);
    byte(QZ_P_GLYPH_DISTORTION, 0);
    byte(QZ_P_SPELLING_DISTORTION, 0);
    byte(QZ_P_OUT_OF_LEXICON, 0);
    byte(QZ_P_ROTATED_TEXT, 0);
    byte(QZ_P_TRANSLITERATION, 0);
}

} // namespace qzengine
