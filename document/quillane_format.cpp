#include "document/quillane_format.h"

#include "document/coordinate_checks.h"
#include "document/file_streams.h"
#include "document/float_geometry.h"
#include "document/number_text.h"
#include "document/parallel_tasks.h"
#include "document/usable_cores.h"
#include "document/utf8_text.h"

#include <algorithm>
#include <cstddef>
#include <deque>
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

// Runs a thread at most: while the first runs are handed on, the threads
// convert the later ones.
constexpr std::size_t kRunsPerThread = 3;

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

// Whole lines converted apart from the others: the points of the point lines
// in order, and every other line with the number of points before it.
struct LineRun {
    struct Other {
        std::size_t pointsBefore;
        std::string_view line;
    };
    std::vector<Point> points;
    std::vector<Other> others;
};

// Point lines are most of a file; each needs nothing but its own text.
void convertLines(std::string_view text, LineRun& run)
{
    // Sized once: at most a point a line.
    run.points.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string_view line;
    while (nextLine(text, line)) {
        float x = 0.0f, y = 0.0f;
        if (readFloatPair(line, x, y))
            run.points.push_back({x, y});
        else
            run.others.push_back({run.points.size(), line});
    }
}

// Text of whole lines cut into at most `count` pieces of whole lines.
std::vector<std::string_view> splitAtLines(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 1; i < count && begin < text.size(); ++i) {
        const std::size_t end = std::min(text.find('\n', std::max(begin, text.size() / count * i)), text.size());
        const std::size_t stop = end < text.size() ? end + 1 : end;
        pieces.push_back(text.substr(begin, stop - begin));
        begin = stop;
    }
    if (begin < text.size())
        pieces.push_back(text.substr(begin));
    return pieces;
}

class QnfParse {
public:
    explicit QnfParse(DocumentReceiver& receiver) : receiver_(receiver) {}

    // Takes the converted lines in order; false when a line ends the read as
    // a failure.
    bool take(LineRun& run);

private:
    // False when the line ends the read as a failure.
    bool handle(const std::wstring& line);
    // Gives points of the current stroke and keeps them for session pages;
    // extendSpan when they follow the last span where it lies.
    void points(const Point* points, std::size_t count, bool extendSpan);
    // Takes a line of the word "addstroke" alone, as the writer puts it
    // before every stroke, without a stream; false for any other line.
    bool handleStrokeStart(std::string_view line);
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
    // Every point read, for session pages to replay: the runs' own stores,
    // kept rather than copied, and points the stream read, as spans in the
    // order read; and where each stroke before the current one ends among
    // all points.
    struct Span {
        const Point* points;
        std::size_t count;
    };
    std::vector<std::vector<Point>> runs_;
    std::deque<Point> streamPoints_;
    std::vector<Span> spans_;
    std::size_t pointCount_ = 0;
    std::vector<std::size_t> strokeEnds_;
    std::vector<std::wstring> pendingLines_;
    std::size_t replayed_ = 0;
};

bool QnfParse::take(LineRun& run)
{
    const Point* read = run.points.data();
    const std::size_t count = run.points.size();
    if (count > 0)
        runs_.push_back(std::move(run.points));  // its points stay where they are
    std::size_t done = 0;
    // The run's points lie one after another: while no other point comes
    // between, they stay one span.
    std::size_t lastSpan = static_cast<std::size_t>(-1);
    const auto pointLines = [&](std::size_t end) {
        if (end == done)
            return;
        points(read + done, end - done, lastSpan < spans_.size() && lastSpan + 1 == spans_.size());
        lastSpan = spans_.size() - 1;
        lineIndex_ += static_cast<int>(end - done);
        done = end;
    };
    for (const LineRun::Other& other : run.others) {
        pointLines(other.pointsBefore);
        if (handleStrokeStart(other.line))
            continue;
        // Leniently decoded, so that one bad byte costs one character rather
        // than the whole line.
        if (!handle(widenUtf8(other.line)))
            return false;
    }
    pointLines(count);
    return true;
}

void QnfParse::points(const Point* points, std::size_t count, bool extendSpan)
{
    if (count == 0)
        return;
    receiver_.addPoints(points, count);
    if (extendSpan)
        spans_.back().count += count;
    else
        spans_.push_back({points, count});
    pointCount_ += count;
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
        streamPoints_.push_back({x, y});
        points(&streamPoints_.back(), 1, false);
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
    if (pointCount_ > start)
        strokeEnds_.push_back(pointCount_);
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
    std::size_t span = 0;
    std::size_t offset = 0;
    for (const std::size_t end : strokeEnds_) {
        replayed_ += end - start + 1;
        if (replayed_ > sessionReplayLimit)
            return false;
        receiver_.startStroke();
        while (start < end) {
            const Span& from = spans_[span];
            const std::size_t count = std::min(end - start, from.count - offset);
            receiver_.addPoints(from.points + offset, count);
            start += count;
            offset += count;
            if (offset == from.count) {
                ++span;
                offset = 0;
            }
        }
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
    const unsigned threads = split_.threads > 0 ? split_.threads : usableCores();
    const std::size_t window = std::max<std::size_t>(split_.windowBytes, 1) * threads;
    // A file smaller than the window comes in one read into a buffer of its
    // size.
    const std::size_t block = std::min(window, bytesLeft(in).value_or(window - 1) + 1);
    const std::size_t runBytes = std::max<std::size_t>(split_.runBytes, 1);
    QnfParse parse(receiver);
    TextLines lines(in, block);
    std::string_view text;
    while (lines.nextLines(text)) {
        const std::vector<std::string_view> pieces =
            splitAtLines(text, std::clamp<std::size_t>(text.size() / runBytes, 1, threads * kRunsPerThread));
        std::vector<LineRun> runs(pieces.size());
        if (!runTasksInOrder(
                pieces.size(), threads, [&](std::size_t i) { convertLines(pieces[i], runs[i]); },
                [&](std::size_t i) { return parse.take(runs[i]); }))
            return false;
    }
    return !lines.readFailed();
}

} // namespace quillane
