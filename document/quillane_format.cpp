#include "document/quillane_format.h"

#include "document/coordinate_checks.h"
#include "document/file_streams.h"
#include "document/float_geometry.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <cstddef>
#include <vector>

namespace quillane {

bool QuillaneWriter::open(const std::wstring& path)
{
    openUtf8Output(out_, path);
    return outputReady(out_);
}

bool QuillaneWriter::close()
{
    return outputSaved(out_);
}

void QuillaneWriter::startPage()
{
    out_.appendBytes("StartPage\n");
}

void QuillaneWriter::setPageBox(float x, float y, float width, float height)
{
    if (!(finiteCoordinate(*this, out_, x) && finiteCoordinate(*this, out_, y)
          && finiteCoordinate(*this, out_, width) && finiteCoordinate(*this, out_, height)))
        return;
    std::string line = "SetPageBox";
    for (const float value : {x, y, width, height}) {
        char number[floatTextCapacity];
        line += ' ';
        line.append(number, putNumber(number, value, FloatNotation::Fixed));
    }
    line += '\n';
    out_.appendBytes(line);
}

void QuillaneWriter::startStroke()
{
    out_.appendBytes("AddStroke\n");
}

void QuillaneWriter::addPoint(float x, float y)
{
    // "%f" writes an infinity or NaN that no reader takes back.
    if (finiteCoordinate(*this, out_, x) && finiteCoordinate(*this, out_, y))
        writePointLine(out_, x, y, FloatNotation::Fixed);
}

void QuillaneWriter::addCommand(const std::wstring& line)
{
    out_ << line << L'\n';
}

namespace {

// Each session page replays everything read before it, so a small file could
// ask for a number of events that grows with the square of its size.
constexpr std::size_t sessionReplayLimit = std::size_t{1} << 24;

std::wstring lowerAscii(std::wstring word)
{
    for (wchar_t& c : word) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return word;
}

bool nothingFollows(std::wistream& in)
{
    in >> std::ws;
    return in.peek() == std::char_traits<wchar_t>::eof();
}

class QnfParse {
public:
    explicit QnfParse(DocumentReceiver& receiver) : receiver_(receiver) {}

    // False when the line ends the read as a failure.
    bool handle(const std::wstring& line);
    // Takes a point line read quickly; false for any other line.
    bool handlePoint(std::string_view line);
    // Takes a line of the word "addstroke" alone, as the writer puts it
    // before every stroke, without a stream; false for any other line.
    bool handleStrokeStart(std::string_view line);

private:
    void stroke();
    // Closes the points read since the last stroke into a stroke to replay.
    void endStroke();
    void page();
    bool session();
    void box(std::wistream& in);
    void scriptLine(const std::wstring& line, const std::wstring& word);

    DocumentReceiver& receiver_;
    int pageCount_ = 0;
    int commentCount_ = 0;
    int lineIndex_ = 0;
    // Every point read, for session pages to replay, and where each stroke
    // before the current one ends in it: one growing store rather than a
    // copy per stroke.
    std::vector<Point> points_;
    std::vector<std::size_t> strokeEnds_;
    std::vector<std::wstring> pendingLines_;
    std::size_t replayed_ = 0;
};

bool QnfParse::handlePoint(std::string_view line)
{
    float x = 0.0f, y = 0.0f;
    if (!readFloatPair(line, x, y))
        return false;
    receiver_.addPoint(x, y);
    points_.push_back({x, y});
    ++lineIndex_;
    return true;
}

bool QnfParse::handleStrokeStart(std::string_view line)
{
    // White space as the classic locale classifies it.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    constexpr std::string_view word = "addstroke";
    if (line.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
        if (c != word[i])
            return false;
    }
    stroke();
    ++lineIndex_;
    return true;
}

bool QnfParse::handle(const std::wstring& line)
{
    std::wistringstream in = numberInput(line);
    float x = 0.0f, y = 0.0f;
    bool ok = true;
    if (in >> x >> y) {
        receiver_.addPoint(x, y);
        points_.push_back({x, y});
    } else {
        in.clear();
        std::wstring word;
        in >> word;
        word = lowerAscii(word);
        // The writer puts these two words on lines of their own; with more
        // text after them the line is a script line that must survive.
        if (word == L"addstroke" && nothingFollows(in))
            stroke();
        else if (word == L"startpage" && nothingFollows(in))
            page();
        else if (word == L"addsession")
            ok = session();
        else if (word == L"setpagebox") {
            if (pageCount_ == 0)
                return false;
            box(in);
        } else
            scriptLine(line, word);
    }
    ++lineIndex_;
    return ok;
}

void QnfParse::stroke()
{
    if (pageCount_ == 0 && commentCount_ > 0) {
        receiver_.startPage();
        pageCount_ = 1;
    }
    receiver_.startStroke();
    endStroke();
}

void QnfParse::endStroke()
{
    const std::size_t start = strokeEnds_.empty() ? 0 : strokeEnds_.back();
    if (points_.size() > start)
        strokeEnds_.push_back(points_.size());
}

void QnfParse::page()
{
    // Only comments before the first page start have made the first page
    // already. Otherwise the page is started here, also at the very first
    // line, so that an empty first page is kept.
    if (lineIndex_ != commentCount_ || commentCount_ == 0)
        receiver_.startPage();
    ++pageCount_;
}

bool QnfParse::session()
{
    receiver_.startPage();
    ++pageCount_;
    endStroke();
    std::size_t start = 0;
    for (const std::size_t end : strokeEnds_) {
        replayed_ += end - start + 1;
        if (replayed_ > sessionReplayLimit)
            return false;
        receiver_.startStroke();
        for (; start < end; ++start)
            receiver_.addPoint(points_[start].x, points_[start].y);
    }
    replayed_ += pendingLines_.size();
    if (replayed_ > sessionReplayLimit)
        return false;
    for (const std::wstring& pending : pendingLines_)
        receiver_.addCommand(pending);
    return true;
}

void QnfParse::box(std::wistream& in)
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (in >> x >> y >> width >> height && width > 0.0f && height > 0.0f)
        receiver_.setPageBox(x, y, width, height);
}

void QnfParse::scriptLine(const std::wstring& line, const std::wstring& word)
{
    if (!word.empty() && word[0] == L'#') {
        ++commentCount_;
        receiver_.addCommand(line);
        return;
    }
    receiver_.addCommand(line);
    pendingLines_.push_back(line);
}

} // namespace

bool QuillaneReader::read(DocumentReceiver& receiver, const std::wstring& path)
{
    std::ifstream in;
    openInput(in, path);
    if (in.fail())
        return false;
    QnfParse parse(receiver);
    TextLines lines(in);
    std::string_view line;
    while (lines.next(line)) {
        if (parse.handlePoint(line) || parse.handleStrokeStart(line))
            continue;
        // Leniently decoded, so that one bad byte costs one character rather
        // than the whole line.
        if (!parse.handle(widenUtf8(line)))
            return false;
    }
    return !lines.readFailed();
}

} // namespace quillane
