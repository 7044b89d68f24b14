/*
 * Parses JSON text into a tree of GtValue nodes and answers queries on it. gtValueParse runs a
 * recursive-descent Parser whose one cursor moves over the NUL-terminated text; parseValue chooses
 * by the first character, and the object and array parsers call back into it. A refusal travels up
 * as false or null, and the partial tree is freed by its unique_ptrs on the way. The caller owns
 * the returned root and hands it to gtValueRelease; member and text pointers are borrowed from the
 * tree and die with it.
 */
#include "gt_value.h"

#include <unicode/utf8.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A string fills text and an object fills members, in text order with duplicates kept. Arrays,
// numbers, true, false and null are checked for syntax but leave an empty node of kind
// gtValueKindOther.
struct GtValue {
    GtValueKind kind = gtValueKindOther;
    std::string text;
    std::vector<std::pair<std::string, std::unique_ptr<GtValue>>> members;
};

namespace {

// Bounds the recursion of parsing, and so that of freeing the tree. The top value has depth 0, so
// a value at depth 64 is still read and one at 65 fails the whole parse.
constexpr int maxDepth = 64;

class Parser {
public:
    explicit Parser(const char* text) : p_(text) {}

    std::unique_ptr<GtValue> parseTop()
    {
        skipBlanks();
        if (*p_ != '"' && *p_ != '{')
            return nullptr;
        auto value = parseValue(0);
        if (!value)
            return nullptr;
        skipBlanks();
        // Only blanks may follow the value: "{} x" gives null although the object itself was read.
        return *p_ == '\0' ? std::move(value) : nullptr;
    }

private:
    const char* p_;

    void skipBlanks()
    {
        while (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')
            ++p_;
    }

    // Blanks are consumed even when the character does not match; between tokens they carry no
    // meaning.
    bool take(char c)
    {
        skipBlanks();
        if (*p_ != c)
            return false;
        ++p_;
        return true;
    }

    // strncmp stops at the terminator, so a text shorter than the word is not read past its end.
    // Only the prefix is compared: in {"a":truex} the word matches, and the object then fails on
    // the x where it wants a comma or brace.
    bool word(const char* w)
    {
        const size_t n = std::strlen(w);
        if (std::strncmp(p_, w, n) != 0)
            return false;
        p_ += n;
        return true;
    }

    std::unique_ptr<GtValue> parseValue(int depth)
    {
        if (depth > maxDepth)
            return nullptr;
        skipBlanks();
        auto value = std::make_unique<GtValue>();
        if (*p_ == '"') {
            value->kind = gtValueKindText;
            return parseString(&value->text) ? std::move(value) : nullptr;
        }
        if (*p_ == '{')
            return parseObject(*value, depth) ? std::move(value) : nullptr;
        if (*p_ == '[')
            return parseArray(depth) ? std::move(value) : nullptr;
        if (word("true") || word("false") || word("null") || parseNumber())
            return value;
        return nullptr;
    }

    bool parseObject(GtValue& value, int depth)
    {
        value.kind = gtValueKindStructure;
        ++p_;
        // The empty object is settled here because the loop below demands a member after the brace
        // and after each comma, which also refuses {"a":1,}.
        if (take('}'))
            return true;
        do {
            skipBlanks();
            std::string name;
            if (*p_ != '"' || !parseString(&name) || !take(':'))
                return false;
            auto member = parseValue(depth + 1);
            if (!member)
                return false;
            value.members.emplace_back(std::move(name), std::move(member));
        } while (take(','));
        return take('}');
    }

    // Elements are parsed for their syntax and dropped at once, so an array's content cannot be
    // queried later.
    bool parseArray(int depth)
    {
        ++p_;
        if (take(']'))
            return true;
        do {
            if (!parseValue(depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }

    // Checks the form and moves the cursor, but stores no number: "1.5e-3" passes, "1." and "2e"
    // fail.
    bool parseNumber()
    {
        const char* start = p_;
        if (*p_ == '-')
            ++p_;
        const char* digits = p_;
        while (*p_ >= '0' && *p_ <= '9')
            ++p_;
        if (p_ == digits)
            return (p_ = start), false;
        if (*p_ == '.') {
            ++p_;
            const char* fraction = p_;
            while (*p_ >= '0' && *p_ <= '9')
                ++p_;
            if (p_ == fraction)
                return false;
        }
        if (*p_ == 'e' || *p_ == 'E') {
            ++p_;
            if (*p_ == '+' || *p_ == '-')
                ++p_;
            const char* exponent = p_;
            while (*p_ >= '0' && *p_ <= '9')
                ++p_;
            if (p_ == exponent)
                return false;
        }
        return true;
    }

    // The cursor never steps over the terminator, even when the digits are cut short. Each digit
    // shifts the earlier ones by four bits: "00e9" runs through 0, 0, 14 and 233.
    bool hex4(uint32_t* v)
    {
        *v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *p_;
            if (c == '\0')
                return false;
            ++p_;
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return false;
            *v = *v * 16 + d;
        }
        return true;
    }

    // The macro does not check the code point, so the caller must have ruled out lone surrogates
    // first.
    static void appendUtf8(std::string* out, uint32_t c)
    {
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        out->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    }

    // Expects the cursor on the opening quote. A raw line break or the end of the text refuses the
    // string; other unescaped bytes are copied unchanged, so UTF-8 passes through.
    bool parseString(std::string* out)
    {
        ++p_;
        for (;;) {
            const char c = *p_;
            if (c == '\0' || c == '\n' || c == '\r')
                return false;
            ++p_;
            if (c == '"')
                return true;
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            // Never past the end, which a failed parse must not leave behind.
            const char e = *p_;
            if (e == '\0')
                return false;
            ++p_;
            switch (e) {
            case '"': case '\\': case '/': out->push_back(e); break;
            case 'b': out->push_back('\b'); break;
            case 'f': out->push_back('\f'); break;
            case 'n': out->push_back('\n'); break;
            case 'r': out->push_back('\r'); break;
            case 't': out->push_back('\t'); break;
            case 'u': {
                uint32_t c1;
                if (!hex4(&c1))
                    return false;
                if (c1 >= 0xD800 && c1 < 0xDC00) {
                    uint32_t c2;
                    if (p_[0] != '\\' || p_[1] != 'u' || (p_ += 2, !hex4(&c2)) || c2 < 0xDC00 || c2 >= 0xE000)
                        return false;
                    // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                } else if (c1 >= 0xDC00 && c1 < 0xE000) {
                    return false;
                }
                appendUtf8(out, c1);
                break;
            }
            default: return false;
            }
        }
    }
};

} // namespace

GtValue* gtValueParse(GtContext*, const char* text, int32_t)
{
    if (!text)
        return nullptr;
    // Exceptions such as exhausted memory end here and look to the caller like a syntax error.
    try {
        return Parser(text).parseTop().release();
    } catch (...) {
        return nullptr;
    }
}

GtValueKind gtValueKind(GtContext*, const GtValue* value)
{
    return value ? value->kind : gtValueKindOther;
}

const char* gtValueText(GtContext*, const GtValue* value, size_t* length)
{
    if (!value || value->kind != gtValueKindText) {
        if (length)
            *length = 0;
        return nullptr;
    }
    if (length)
        *length = value->text.size();
    return value->text.c_str();
}

GtValue* gtValueMember(GtContext*, GtValue* value, const char* name)
{
    if (!value || !name || value->kind != gtValueKindStructure)
        return nullptr;
    // With duplicate names the first one in the text wins.
    for (auto& member : value->members)
        if (member.first == name)
            return member.second.get();
    return nullptr;
}

// Only for the root from gtValueParse: a member belongs to its parent and would be deleted twice.
// Null is allowed.
void gtValueRelease(GtContext*, GtValue* value)
{
    delete value;
}
