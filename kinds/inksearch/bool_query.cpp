/*
 * Turns a boolean query text into a tree of query nodes, and the tree into engine objects.
 * parseBoolQuery narrows the text to UTF-8 and runs a recursive descent parser, whose methods
 * share the cursor position_ and go from OR through the AND level to parentheses and leaves. A
 * syntax error leaves as a thrown Error, which formatBoolQueryError puts into words. The finished
 * tree does not need the parser: build walks it depth first, so the operands' objects exist before
 * the one that combines them.
 */
#include "kinds/inksearch/bool_query.h"

#include "kinds/inksearch/inksearch_engine.h"

#include "document/utf8_text.h"
#include "recognition/engine_calls.h"

#include "engine/include/qz_engine_inksearch.h"

#include <cstdio>
#include <cwctype>
#include <utility>

using quillane::EngineHandle;
using quillane::EngineObjectRef;

Query::~Query() = default;

StringQuery::StringQuery(std::wstring text, bool accentuationSensitive, bool caseSensitive, bool interpretWildcards)
    : text_(std::move(text)), accentuationSensitive_(accentuationSensitive), caseSensitive_(caseSensitive),
      interpretWildcards_(interpretWildcards)
{
}

EngineObjectRef StringQuery::build(const EngineHandle& engine, qzObject charset) const
{
    return quillane::createStringQueryObject(engine, charset, quillane::narrowToUtf8(text_), accentuationSensitive(),
                                             caseSensitive(), interpretWildcards());
}

VocabularyQuery::VocabularyQuery(std::vector<std::wstring> resourceDirectories, std::wstring name)
    : resourceDirectories_(std::move(resourceDirectories)), name_(std::move(name))
{
}

EngineObjectRef VocabularyQuery::build(const EngineHandle& engine, qzObject) const
{
    const EngineObjectRef vocabulary = quillane::loadEngineResource(engine, resourceDirectories_, name_);
    // The load can hand back a null object; this stops it before a query is made over it.
    quillane::checkEngineCall(engine.get(), vocabulary.object() != nullptr);
    return quillane::createVocabularyQueryObject(engine, vocabulary.object());
}

BinaryQuery::BinaryQuery(std::uint32_t op, std::unique_ptr<Query> left, std::unique_ptr<Query> right)
    : op_(op), left_(std::move(left)), right_(std::move(right))
{
}

EngineObjectRef BinaryQuery::build(const EngineHandle& engine, qzObject charset) const
{
    // Held, so that the left object goes when the right one fails.
    const EngineObjectRef left = left_->build(engine, charset);
    const EngineObjectRef right = right_->build(engine, charset);
    return quillane::createBinaryQueryObject(engine, op_, left.object(), right.object());
}

// Held by parseOr and parseAnd for their whole call, so recursion to the right counts as well as
// parentheses. A parenthesis costs two levels: 499 nested ones reach 2 + 2 * 499 = 1000 and pass,
// one more is refused. A chain of ANDs costs one level per operand.
struct BoolQueryParser::Nesting {
    Nesting(BoolQueryParser& parser) : parser_(parser)
    {
        if (++parser_.depth_ > maxDepth) {
            parser_.skipSpaces();
            parser_.fail(parser_.position_, 2);
        }
    }
    ~Nesting() { --parser_.depth_; }
    BoolQueryParser& parser_;
};

BoolQueryParser::BoolQueryParser(bool accentuationSensitive, bool caseSensitive, bool interpretWildcards,
                                 std::vector<std::wstring> resourceDirectories)
    : accentuationSensitive_(accentuationSensitive), caseSensitive_(caseSensitive),
      interpretWildcards_(interpretWildcards), resourceDirectories_(std::move(resourceDirectories))
{
}

std::unique_ptr<Query> BoolQueryParser::parse(const std::string& text)
{
    text_ = text;
    position_ = 0;
    // Needed after a refused query: when the Nesting constructor throws, its destructor does not
    // run and that increment stays.
    depth_ = 0;
    std::unique_ptr<Query> query = parseOr();
    // Text after a complete query is an error: 'a' 'b' stops at index 4 with code 0.
    if (!atEnd())
        fail(position_, 0);
    return query;
}

// Recursion on the right side makes 'a' OR 'b' OR 'c' into OR(a, OR(b, c)). The operands come from
// parseAnd, so 'a' AND 'b' OR 'c' becomes OR(AND(a, b), c).
std::unique_ptr<Query> BoolQueryParser::parseOr()
{
    const Nesting nesting(*this);
    std::unique_ptr<Query> left = parseAnd();
    if (!matchesKeyword("OR"))
        return left;
    advance("OR");
    std::unique_ptr<Query> right = parseOr();
    return std::make_unique<BinaryQuery>(QZ_T_OR_QUERY, std::move(left), std::move(right));
}

std::unique_ptr<Query> BoolQueryParser::parseAnd()
{
    const Nesting nesting(*this);
    std::unique_ptr<Query> left = parsePrimary();
    // AND_NOT before AND, which is its prefix.
    static const std::pair<const char*, std::uint32_t> operators[] = {
        {"NEAR", QZ_T_NEAR_QUERY}, {"AND_NOT", QZ_T_AND_NOT_QUERY}, {"AND", QZ_T_AND_QUERY}};
    for (const auto& [word, type] : operators) {
        if (matchesKeyword(word)) {
            advance(word);
            // The right operand takes the rest of this level: 'a' AND_NOT 'b' AND 'c' becomes
            // AND_NOT(a, AND(b, c)). Grouping to the left needs parentheses.
            std::unique_ptr<Query> right = parseAnd();
            return std::make_unique<BinaryQuery>(type, std::move(left), std::move(right));
        }
    }
    return left;
}

std::unique_ptr<Query> BoolQueryParser::parsePrimary()
{
    skipSpaces();
    // Kept so that a missing closing parenthesis is reported where the opening one stands: ('a'
    // fails at index 0 with code 1.
    const std::uint64_t start = position_;
    if (position_ >= text_.size() || text_[position_] != '(')
        return parseLeaf();
    ++position_;
    std::unique_ptr<Query> inside = parseOr();
    skipSpaces();
    if (position_ >= text_.size() || text_[position_] != ')')
        fail(start, 1);
    ++position_;
    return inside;
}

std::unique_ptr<Query> BoolQueryParser::parseLeaf()
{
    skipSpaces();
    const std::uint64_t start = position_;
    if (position_ >= text_.size())
        fail(start, 2);
    if (text_[position_] == '\'') {
        const std::string text = readDelimited('\'', '\'');
        // readDelimited stops on the closing quote; left there, it would be taken for leftover
        // text.
        ++position_;
        return std::make_unique<StringQuery>(quillane::widenUtf8(text), accentuationSensitive_ != 0,
                                             caseSensitive_ != 0, interpretWildcards_ != 0);
    }
    if (text_[position_] == '{') {
        const std::string name = readDelimited('{', '}');
        ++position_;
        // The node gets its own copy of the directories, as it outlives the parser.
        return std::make_unique<VocabularyQuery>(resourceDirectories_, quillane::widenUtf8(name));
    }
    fail(start, 3);
}

std::string BoolQueryParser::readDelimited(char opening, char closing)
{
    if (position_ >= text_.size() || text_[position_] != opening)
        fail(position_, 3);
    ++position_;
    const std::uint64_t start = position_;
    std::string copied;
    for (; position_ < text_.size(); ++position_) {
        const char c = text_[position_];
        if (c == closing && !isEscaped(closing))
            break;
        if (c == closing) {
            // The backslash was copied in the round before and is overwritten here, so a\'b gives
            // a'b. The opening delimiter is no backslash, so copied cannot be empty. Backslashes
            // before other characters stay in the text.
            copied.back() = c;
            continue;
        }
        // 511 bytes fit; the 512th is refused at its own index.
        if (copied.size() == maxDelimitedBytes)
            fail(position_, 4);
        copied.push_back(c);
    }
    // Tested before the missing delimiter, so a lone quote at the end of the text gives code 2,
    // not 4.
    if (position_ == start)
        fail(start, 2);
    if (position_ >= text_.size())
        fail(text_.size(), 4);
    return copied;
}

void BoolQueryParser::skipSpaces()
{
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            break;
        ++position_;
    }
}

bool BoolQueryParser::atEnd()
{
    skipSpaces();
    return position_ >= text_.size();
}

bool BoolQueryParser::isEscaped(char c) const
{
    // Only reached inside a delimited text, where the byte before exists.
    return position_ > 0 && position_ < text_.size() && text_[position_] == c && text_[position_ - 1] == '\\';
}

bool BoolQueryParser::matchesKeyword(const std::string& word)
{
    // Leaves position_ at most at the end of the text, where compare does not throw. No space is
    // needed around a keyword: 'a'OR'b' parses.
    skipSpaces();
    return text_.compare(position_, word.size(), word) == 0 && text_.size() - position_ >= word.size();
}

std::size_t BoolQueryParser::advance(const std::string& word)
{
    position_ += word.size();
    return word.size();
}

bool BoolQueryParser::isWordCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '_' || (byte < 0x80 && std::iswalnum(static_cast<wint_t>(byte)));
}

void BoolQueryParser::fail(std::uint64_t position, std::int32_t code) const
{
    // A plain struct, not a std::exception, so a handler has to name this type.
    throw Error{position, code};
}

std::wstring formatBoolQueryError(const BoolQueryParser::Error& error)
{
    static const wchar_t* const reasons[] = {
        L" (unexpected token)", L" (no corresponding closing parenthesis)", L" (a query is expected)",
        L" (unexpected character)", L" (no corresponding closing character)"};
    wchar_t index[32];
    std::swprintf(index, sizeof index / sizeof index[0], L"%d", static_cast<int>(error.position));
    std::wstring text = L"Boolean query parsing failed: character index " + std::wstring(index);
    // For a code outside the table the message ends with the index.
    if (error.code >= 0 && error.code < 5)
        text += reasons[error.code];
    return text;
}

std::unique_ptr<Query> parseBoolQuery(const std::wstring& text, bool accentuationSensitive, bool caseSensitive,
                                      bool interpretWildcards, const std::vector<std::wstring>& resourceDirectories)
{
    BoolQueryParser parser(accentuationSensitive, caseSensitive, interpretWildcards, resourceDirectories);
    return parser.parse(quillane::narrowToUtf8(text));
}
