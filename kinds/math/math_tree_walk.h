// The walk of a math result's parse tree into result tree items: every rule
// with its children's roles, every choice with its candidates, the LaTeX of
// every non-terminal, the ink ranges of every node and the scratch-outs the
// engine found. It writes through a sink, so that the tree control and the
// tests without a display receive the same items.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillane {

class MathRecognitionResult;

class MathTreeSink {
public:
    using Item = void*;
    // A new last child of the parent with the text and the image of a kind
    // name.
    virtual Item append(Item parent, const std::wstring& text, const std::string& image) = 0;
    virtual void expand(Item item) = 0;
    // Writes an item's children through the sink it is handed: here at once;
    // a sink that can wait runs it when the children are first needed. The
    // writer holds what it reads.
    using ChildWriter = std::function<void(MathTreeSink& sink, Item item)>;
    virtual void defer(Item item, ChildWriter write) { write(*this, item); }

protected:
    ~MathTreeSink() = default;
};

struct MathTreeOptions {
    bool showSelectedCandidateIndex = true;
    bool showNormalizedScores = true;
};
// From the settings "ShowSelectedCandidateIndex" and
// "ShowNormalizedRecognitionScores".
MathTreeOptions mathTreeOptionsFromSettings();

// Fills a result's item; nothing for a result without parse tree. A failed
// engine call throws QuillaneException, its text a fixed prefix and the
// engine's error name; what was added before stays.
void writeMathResultTree(MathTreeSink& sink, MathTreeSink::Item resultItem, const MathRecognitionResult& result,
                         const MathTreeOptions& options);

// Whether the UTF-8 bytes hold exactly one code point, stored in the out
// value; false for no bytes, several code points or bytes that are not
// UTF-8.
bool decodeSingleCodePoint(std::string_view bytes, char32_t& codePoint);

// The texts of the tree's own items.
// Optional "* ", the label in double quotes, "    (" and "nrs: %4.2f", ")".
std::wstring mathCandidateText(std::wstring_view label, float score, bool selected);
// The label in double quotes, with " (U+%04X)" when it is one code point.
std::wstring mathLabelText(std::string_view utf8Label);
// "  <No recognition result>" for an empty label, otherwise the label in
// double quotes.
std::wstring mathSummaryText(std::wstring_view label);

// Items the ink of their first child stands for, and items whose children's
// ink together they stand for.
bool isMathRoleItemText(std::wstring_view text);
bool isMathRuleItemText(std::wstring_view text);

} // namespace quillane
