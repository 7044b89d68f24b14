// Test doubles that write what they receive as text lines, so that tests can
// compare whole call sequences.
#pragma once

#include "document/document_receiver.h"
#include "document/number_text.h"
#include "document/painter.h"
#include "document/script.h"

#include <sstream>
#include <string>
#include <vector>

namespace quillane {

// Readable values in test failure messages.
inline void PrintTo(const FloatBox& b, std::ostream* os)
{
    *os << "(" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}
// Without this overload a failed comparison of points would show raw bytes, as googletest does for
// a type it can't print.
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

} // namespace quillane

namespace quillane::testing {

// Texts come out in script order, one for each line. Because each is the joined form, a comparison
// doesn't see where a line is divided into command and arguments.
inline std::vector<std::wstring> lineTexts(const Script& script)
{
    std::vector<std::wstring> texts;
    for (const ScriptLine& line : script)
        texts.push_back(line.toText());
    return texts;
}

// Goes through formatNumber, so recorded numbers look as they do in script text: 1234567 becomes
// 1.23457e+06. Narrowing character by character is exact here because digits, signs, points and
// exponents are ASCII.
inline std::string numberText(float v)
{
    const std::wstring w = formatNumber(v);
    return std::string(w.begin(), w.end());
}

// The point (1, 2.5) becomes "(1 2.5)", with no comma, unlike the form PrintTo gives in failure
// messages.
inline std::string pointText(const Point& p)
{
    return "(" + numberText(p.x) + " " + numberText(p.y) + ")";
}

// Each drawing or setting call appends exactly one string, so comparing the whole vector also
// catches a missing, extra or reordered call.
class RecordingPainter : public Painter {
public:
    std::vector<std::string> calls;

    void setPen(int colour, int width, bool dotted) override
    {
        std::ostringstream text;
        // The colour is hexadecimal without prefix or padding, and std::dec switches back before
        // the width. For example, setPen(0xa0, 16, false) gives "pen a0 16 solid"; without the
        // switch the width would read 10.
        text << "pen " << std::hex << colour << std::dec << " " << width << (dotted ? " dotted" : " solid");
        calls.push_back(text.str());
    }
    void setBrush(int colour) override
    {
        std::ostringstream text;
        text << "brush " << std::hex << colour;
        calls.push_back(text.str());
    }
    void setTextColour(int colour) override
    {
        std::ostringstream text;
        text << "textColour " << std::hex << colour;
        calls.push_back(text.str());
    }
    void setFont(float size, const std::wstring& faceName) override
    {
        // Narrowing the face name keeps ASCII characters only as they are, so expected strings
        // should use ASCII names.
        calls.push_back("font " + numberText(size) + " " + std::string(faceName.begin(), faceName.end()));
    }
    // Answers 0 whatever setPen was given, and leaves no entry in calls. Code that reads the
    // colour to restore it later will therefore record a pen of 0.
    int penColour() const override { return 0; }
    void drawLine(const Point& a, const Point& b) override
    {
        calls.push_back("line " + pointText(a) + " " + pointText(b));
    }
    void drawText(const std::wstring& text, const Point& anchor) override
    {
        calls.push_back("text " + pointText(anchor) + " " + std::string(text.begin(), text.end()));
    }
    void drawArrowHead(const Point& tip, float direction, float length) override
    {
        calls.push_back("arrow " + pointText(tip) + " " + numberText(direction) + " " + numberText(length));
    }
    void drawArc(const Point& centre, float rx, float ry, float rotation, float start, float sweep) override
    {
        calls.push_back("arc " + pointText(centre) + " " + numberText(rx) + " " + numberText(ry) + " "
                        + numberText(rotation) + " " + numberText(start) + " " + numberText(sweep));
    }
    // A count of 0 records the bare word "polyline" and doesn't touch the pointer.
    void drawPolyline(const Point* points, std::size_t count) override
    {
        std::string text = "polyline";
        for (std::size_t i = 0; i < count; ++i)
            text += " " + pointText(points[i]);
        calls.push_back(text);
    }
    void drawPoint(const Point& point) override { calls.push_back("point " + pointText(point)); }
    void drawMarker(const Point& point, int kind, unsigned size) override
    {
        calls.push_back("marker " + pointText(point) + " " + std::to_string(kind) + " " + std::to_string(size));
    }
    void drawBox(const FloatBox& box) override
    {
        calls.push_back("box " + numberText(box.x) + " " + numberText(box.y) + " " + numberText(box.width) + " "
                        + numberText(box.height));
    }
    // Whether an image file "loads".
    bool imagesLoad = true;
    // The attempt is recorded before the result is returned, so a failed load shows up in calls
    // too. Set imagesLoad to false beforehand to drive a caller down its failure path.
    bool drawImageFile(const std::wstring& path) override
    {
        calls.push_back("image " + std::string(path.begin(), path.end()));
        return imagesLoad;
    }
};

// Keeps one flat list for pages, strokes and commands, so their order relative to each other is
// tested as well. The two startPage overloads stay distinguishable: one writes four numbers joined
// by points, the other the bare word.
class RecordingReceiver : public DocumentReceiver {
public:
    std::vector<std::string> events;

    void startPage(const PageAddress& a) override
    {
        events.push_back("startPage " + std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2])
                         + "." + std::to_string(a[3]));
    }
    void startPage() override { events.push_back("startPage"); }
    void setPageBox(float x, float y, float w, float h) override
    {
        events.push_back("setPageBox " + numberText(x) + " " + numberText(y) + " " + numberText(w) + " " + numberText(h));
    }
    void startStroke() override { events.push_back("startStroke"); }
    void addPoint(float x, float y) override { events.push_back("addPoint " + numberText(x) + " " + numberText(y)); }
    void endPage() override { events.push_back("endPage"); }
    void endStroke() override { events.push_back("endStroke"); }
    void addCommand(const std::wstring& line) override
    {
        events.push_back("addCommand " + std::string(line.begin(), line.end()));
    }
};

// A locale that writes numbers with a decimal comma and groups thousands,
// standing in for a process locale the application must not follow.
struct CommaNumbers : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The character with value 3, not the digit, asks for groups of three. Together with the
    // separators above, 1234.5 is written as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};
// Facets are looked up by character type, so narrow streams would keep the classic point if only
// the wide facet were replaced.
struct CommaNumbersNarrow : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

inline std::locale commaLocale()
{
    // The inner locale adds the wide facet to the classic one, the outer adds the narrow facet to
    // that. Both facets are made with a reference count of 0, so the locales own them and delete
    // them with the last user.
    return std::locale(std::locale(std::locale::classic(), new CommaNumbers), new CommaNumbersNarrow);
}

// Makes the comma locale the process's global locale for one scope.
class GlobalCommaLocale {
public:
    // std::locale::global installs the new locale and returns the old one, so saving and replacing
    // happen in one step. Streams that exist already keep their own locale; streams made
    // afterwards pick this one up. The object needs a name, since a temporary would restore the
    // old locale at once.
    GlobalCommaLocale() : previous_(std::locale::global(commaLocale())) {}
    // Runs also when a failed ASSERT returns early from the test, so later tests don't inherit the
    // comma.
    ~GlobalCommaLocale() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

} // namespace quillane::testing
