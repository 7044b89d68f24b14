// Loading of ink files made in test code through the C API, and a one-line
// description of the loaded document for table-driven expectations.
#pragma once

#include "inklib/ink_model.h"
#include "inklib/qz.h"
#include "loader_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <locale>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace inktest {

struct DocumentDeleter {
    void operator()(qz::InkDocument* document) const { qzInkDocumentDestroy(document); }
};
using DocumentPtr = std::unique_ptr<qz::InkDocument, DocumentDeleter>;

// Writes the bytes to a new file with the extension and loads it with
// qzLoadInkDocument.
inline DocumentPtr loadBytes(const std::string& extension, const std::string& bytes, int red = 0, int green = 0,
                             int blue = 0)
{
    const qztest::TempFolder folder;
    const std::wstring path = folder.write("ink." + extension, bytes);
    return DocumentPtr(static_cast<qz::InkDocument*>(qzLoadInkDocument(path.c_str(), red, green, blue)));
}

// "210x297: 10,20 11,21 ; 30,40 #FF0000B0 | ..." : pages by " | ", strokes by
// " ;", a point as x,y (x,y,t,p when t is not its index or p is not 1), and
// each stroke attribute that differs from the defaults; "none" for no document.
inline std::string describe(const qz::InkDocument* document)
{
    if (document == nullptr)
        return "none";
    std::string text;
    char buffer[96];
    for (const qz::InkPage& page : document->pages) {
        if (!text.empty())
            text += " | ";
        std::snprintf(buffer, sizeof buffer, "%gx%g:", page.getWidth(), page.getHeight());
        text += buffer;
        if (page.address != std::array<uint16_t, 4>{}) {
            std::snprintf(buffer, sizeof buffer, " @%u.%u.%u.%u", page.address[0], page.address[1], page.address[2],
                          page.address[3]);
            text += buffer;
        }
        bool firstStroke = true;
        for (const qz::InkStroke& s : page.strokes.strokes) {
            if (!firstStroke)
                text += " ;";
            firstStroke = false;
            for (size_t i = 0; i < s.points.size(); ++i) {
                const qz::InkPoint& p = s.points[i];
                if (p.t == static_cast<int>(i) && p.p == 1)
                    std::snprintf(buffer, sizeof buffer, " %d,%d", p.x, p.y);
                else
                    std::snprintf(buffer, sizeof buffer, " %d,%d,%d,%d", p.x, p.y, p.t, p.p);
                text += buffer;
            }
            if (s.alpha != 255 || s.red != 0 || s.green != 0 || s.blue != 0) {
                std::snprintf(buffer, sizeof buffer, " #%02X%02X%02X%02X", s.alpha, s.red, s.green, s.blue);
                text += buffer;
            }
            if (s.thickness != 128) {
                std::snprintf(buffer, sizeof buffer, " w=%g", s.getThickness());
                text += buffer;
            }
            if (s.scaleX != 65536 || s.scaleY != 65536) {
                if (s.scaleX == s.scaleY)
                    std::snprintf(buffer, sizeof buffer, " s=%g", s.getScaleX());
                else
                    std::snprintf(buffer, sizeof buffer, " s=%g/%g", s.getScaleX(), s.getScaleY());
                text += buffer;
            }
            if (s.scaleXY != 0 || s.scaleYX != 0) {
                std::snprintf(buffer, sizeof buffer, " sh=%g/%g", s.getScaleXY(), s.getScaleYX());
                text += buffer;
            }
            if (s.translationX != 0 || s.translationY != 0) {
                std::snprintf(buffer, sizeof buffer, " tr=%g/%g", s.getTranslationX(), s.getTranslationY());
                text += buffer;
            }
            if (s.timeRate != 75 || s.maxPressure != 1 || s.startTime != 0) {
                std::snprintf(buffer, sizeof buffer, " r=%d mp=%d st=%lld", s.timeRate, s.maxPressure,
                              static_cast<long long>(s.startTime));
                text += buffer;
            }
        }
    }
    return text;
}

// The same text with every line feed written as CR LF.
inline std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// While it lives, new streams get a locale that writes numbers with a decimal
// comma and '.' as the thousands separator, as a user's locale may.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : previous_(std::locale::global(std::locale(std::locale::classic(), new Punctuation))) {}
    ~CommaDecimalLocale() { std::locale::global(previous_); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    struct Punctuation : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale previous_;
};

} // namespace inktest

namespace inktest {

// One row of a reader table: a small text file and the document it loads to.
struct TextCase {
    const char* what;
    const char* extension;
    std::string input;
    std::string expected;
};

inline void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.extension << ": " << c.what;
}

// Text files must load the same with CR LF line ends and under a user locale
// with a decimal comma, so every row is loaded three ways.
inline void expectTextCase(const TextCase& c)
{
    EXPECT_EQ(describe(loadBytes(c.extension, c.input).get()), c.expected) << c.what;
    EXPECT_EQ(describe(loadBytes(c.extension, withCrLf(c.input)).get()), c.expected) << c.what << " (CR LF)";
    CommaDecimalLocale comma;
    EXPECT_EQ(describe(loadBytes(c.extension, c.input).get()), c.expected) << c.what << " (decimal comma locale)";
}

// The readers of these extensions stand in the loader in this order (other
// readers may stand between them) and carry these labels.
inline void expectRegisteredInOrder(const std::vector<std::pair<std::wstring, std::wstring>>& expected)
{
    QzInkLoader* loader = qzCreateInkLoader();
    ASSERT_NE(loader, nullptr);
    size_t next = 0;
    for (int i = 0; i < qzInkLoaderGetReaderCount(loader); ++i) {
        QzInkReader* reader = qzInkLoaderGetReader(loader, i);
        const std::wstring extension = qzInkReaderGetExtension(reader);
        for (size_t k = 0; k < expected.size(); ++k) {
            if (extension != expected[k].first)
                continue;
            EXPECT_EQ(k, next) << "out of order: " << testing::PrintToString(extension);
            EXPECT_EQ(qzInkReaderGetDescription(reader), expected[k].second);
            next = k + 1;
        }
    }
    EXPECT_EQ(next, expected.size());
    qzInkLoaderDestroy(loader);
}

// Every prefix of a valid file loads without a crash, a hang or an unbounded
// allocation; only the sanitizers judge the outcome.
inline void loadEveryPrefix(const std::string& extension, const std::string& bytes)
{
    for (size_t n = 0; n < bytes.size(); ++n)
        loadBytes(extension, bytes.substr(0, n));
}

} // namespace inktest
