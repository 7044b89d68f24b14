// The ink search kind's boolean query parser over any text of a
// "BooleanQuery" script line. A parse ends with a tree or one of the five
// error codes at a byte of the text, never with a deep recursion, and the
// tree's quoted texts keep within their limit.
#include "fuzz/fuzz_targets.h"

#include "kinds/inksearch/bool_query.h"

#include "document/utf8_text.h"

#include <string>

namespace qzfuzz {

namespace {

// Leaves of the tree, walked without recursion on the tree's own depth
// beyond what the parser allowed.
size_t leafCount(const Query& query, int depth)
{
    require(depth <= BoolQueryParser::maxDepth, "a tree deeper than the parser allows");
    if (const auto* binary = dynamic_cast<const BinaryQuery*>(&query))
        return leafCount(binary->left(), depth + 1) + leafCount(binary->right(), depth + 1);
    if (const auto* string = dynamic_cast<const StringQuery*>(&query))
        require(quillane::narrowToUtf8(string->text()).size() <= 3 * BoolQueryParser::maxDelimitedBytes,
                "a quoted text over its limit");
    return 1;
}

} // namespace

int boolQuery(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    BoolQueryParser parser(true, false, true, {L"/nonexistent"});
    try {
        const auto query = parser.parse(text);
        require(query != nullptr, "a parse without a tree");
        require(leafCount(*query, 0) <= size, "more leaves than bytes");
    } catch (const BoolQueryParser::Error& error) {
        require(error.code >= 0 && error.code <= 4, "an error code outside 0 to 4");
        require(error.position <= size, "an error beyond the text");
        require(!formatBoolQueryError(error).empty(), "an error without a message");
    }
    return 0;
}

} // namespace qzfuzz
