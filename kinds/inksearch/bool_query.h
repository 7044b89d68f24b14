// The queries of an ink search field and the parser of its "BooleanQuery"
// texts: quoted strings and braced vocabulary names combined with OR, AND,
// AND_NOT and NEAR. Each node builds the engine query object it stands for.
// These classes live outside the namespace of the kinds, as the other kinds'
// callers of the parser expect.
#pragma once

#include "recognition/engine_object_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Query {
public:
    virtual ~Query();
    // A new engine object of the query, built with the character set of its
    // texts; throws QuillaneException with the engine's error.
    virtual quillane::EngineObjectRef build(const quillane::EngineHandle& engine, qzObject charset) const = 0;
};

class StringQuery : public Query {
public:
    StringQuery(std::wstring text, bool accentuationSensitive, bool caseSensitive, bool interpretWildcards);
    quillane::EngineObjectRef build(const quillane::EngineHandle& engine, qzObject charset) const override;

    const std::wstring& text() const { return text_; }
    bool accentuationSensitive() const { return accentuationSensitive_ != 0; }
    bool caseSensitive() const { return caseSensitive_ != 0; }
    bool interpretWildcards() const { return interpretWildcards_ != 0; }

private:
    std::wstring text_;
    std::uint8_t accentuationSensitive_;
    std::uint8_t caseSensitive_;
    std::uint8_t interpretWildcards_;
};

class VocabularyQuery : public Query {
public:
    VocabularyQuery(std::vector<std::wstring> resourceDirectories, std::wstring name);
    // Loads the vocabulary from the resource directories; a missing file
    // throws "Cannot open file" with its name.
    quillane::EngineObjectRef build(const quillane::EngineHandle& engine, qzObject charset) const override;

    const std::wstring& name() const { return name_; }

private:
    std::vector<std::wstring> resourceDirectories_;
    std::wstring name_;
};

class BinaryQuery : public Query {
public:
    // The operator is the engine type of the combination: 809 OR, 810 AND,
    // 811 AND_NOT, 812 NEAR.
    BinaryQuery(std::uint32_t op, std::unique_ptr<Query> left, std::unique_ptr<Query> right);
    quillane::EngineObjectRef build(const quillane::EngineHandle& engine, qzObject charset) const override;

    std::uint32_t op() const { return op_; }
    const Query& left() const { return *left_; }
    const Query& right() const { return *right_; }

private:
    std::uint32_t op_;
    std::unique_ptr<Query> left_;
    std::unique_ptr<Query> right_;
};

class BoolQueryParser {
public:
    // A syntax error at a byte index of the UTF-8 text. Codes: 0 unexpected
    // token, 1 no closing parenthesis, 2 a query is expected, 3 unexpected
    // character, 4 no closing character.
    struct Error {
        std::uint64_t position;
        std::int32_t code;
    };

    // Queries and quoted texts are cut off at these sizes, so that no script
    // line exhausts the stack or the memory.
    static constexpr int maxDepth = 1000;
    static constexpr std::size_t maxDelimitedBytes = 511;

    BoolQueryParser(bool accentuationSensitive, bool caseSensitive, bool interpretWildcards,
                    std::vector<std::wstring> resourceDirectories);

    // The query of the whole UTF-8 text; throws Error when it does not parse
    // or when text is left over after it.
    std::unique_ptr<Query> parse(const std::string& text);

    // The grammar, in descending order of binding: OR, then NEAR, AND_NOT and
    // AND on one level, both right-associative; then parentheses and leaves.
    std::unique_ptr<Query> parseOr();
    std::unique_ptr<Query> parseAnd();
    std::unique_ptr<Query> parsePrimary();
    std::unique_ptr<Query> parseLeaf();
    // The text between the delimiters at the position, with escaped closing
    // delimiters unescaped; the position stays on the closing delimiter.
    std::string readDelimited(char opening, char closing);

    void skipSpaces();
    bool atEnd();
    bool isEscaped(char c) const;
    bool matchesKeyword(const std::string& word);
    std::size_t advance(const std::string& word);
    static bool isWordCharacter(char c);

private:
    [[noreturn]] void fail(std::uint64_t position, std::int32_t code) const;
    // Counts one more level of nesting; too deep a query is refused.
    struct Nesting;

    std::uint8_t accentuationSensitive_;
    std::uint8_t caseSensitive_;
    std::uint8_t interpretWildcards_;
    std::vector<std::wstring> resourceDirectories_;
    std::string text_;
    std::uint64_t position_ = 0;
    int depth_ = 0;
};

// "Boolean query parsing failed: character index %d" and the code's text.
std::wstring formatBoolQueryError(const BoolQueryParser::Error& error);

// The query of a whole text as the script check and the recognizer parse it.
std::unique_ptr<Query> parseBoolQuery(const std::wstring& text, bool accentuationSensitive, bool caseSensitive,
                                      bool interpretWildcards, const std::vector<std::wstring>& resourceDirectories);
