// What a text object learns from beside its resources: the lexicon (315), the
// user model (307) with its builder (328) and the segmenter (327) that cuts
// sentences into words for it, and the helpers it runs with: the tagger (324)
// and the predictor (6000).
#pragma once

#include "engine/core/common_interfaces.h"
#include "engine/kinds/text/text_result.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qzengine {

class Registry;

// No lexicon, builder or user model holds more (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxKnownWords = 100000;
constexpr size_t kMaxKnownBytes = 4 * 1024 * 1024;

// Words with a bound on their number and bytes.
class WordStore {
public:
    void add(std::string word);
    const std::vector<std::string>& words() const { return words_; }

private:
    std::vector<std::string> words_;
    size_t bytes_ = 0;
};

class Lexicon : public Object {
public:
    Lexicon() : Object(QZ_T_LEXICON) {}
    const std::vector<std::string>& words() const { return words_.words(); }
    void add(std::string word);
    void compile() { compiled_ = true; }
    bool compiled() const { return compiled_; }

private:
    WordStore words_;
    bool compiled_ = false;
};

class UserModel : public Object {
public:
    UserModel(std::vector<std::string> words, std::vector<std::string> transliterations);
    const std::vector<std::string>& words() const { return words_; }
    // One per word; empty for a word without one.
    const std::vector<std::string>& transliterations() const { return transliterations_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> transliterations_;
    std::string name_;
};

class UserModelBuilder : public Object {
public:
    UserModelBuilder() : Object(QZ_T_USER_MODEL_BUILDER) {}
    // The words of text cut at the marks; translit, when given, one per word.
    void addSequence(const std::string& text, const int32_t* marks, int32_t count, const std::string* translit,
                     const int32_t* translitMarks);
    Ref<UserModel> build(Engine& engine) const;

private:
    WordStore words_;
    WordStore transliterations_;
};

class Segmenter : public Object, public AttachmentOwner {
public:
    Segmenter() : Object(QZ_T_SEGMENTER) {}
    void bind(Object& resource) { knowledge_ = Ref<Object>(&resource); }

protected:
    // Whatever the text object holds; owners could make a cycle of references.
    bool accepts(const Object& object) const override { return dynamic_cast<const AttachmentOwner*>(&object) == nullptr; }

private:
    Ref<Object> knowledge_;
};

class Tagger : public Object {
public:
    Tagger() : Object(QZ_T_TAGGER) {}
    void setSensitivity(int32_t type, float weight);
    // Whether a run looks for tags of this type.
    bool detects(int32_t type) const;
    void setLastTags(std::shared_ptr<const TagList> tags) { lastTags_ = std::move(tags); }
    // INVALID_STATE before a run of a text object it is attached to.
    const std::shared_ptr<const TagList>& lastTags() const;

private:
    std::array<float, 13> weights_{};
    std::array<bool, 13> set_{};
    std::shared_ptr<const TagList> lastTags_;
};

class Predictor : public Object {
public:
    Predictor() : Object(QZ_T_PREDICTOR) {}
};

void registerTextKnowledge(Registry& registry);

} // namespace qzengine
