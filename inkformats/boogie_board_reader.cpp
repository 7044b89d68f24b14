/*
 * Cuts the first deflate stream out of the input by its marker lines, expands it, and replays the
 * path statements in it as strokes on one page. The compressed size is found by scanning ahead and
 * seeking back, so the input must be seekable. The handler hears nothing until the expansion has
 * succeeded.
 */
#include "inkformats/boogie_board_reader.h"

#include <sstream>
#include <vector>

#include "inkformats/reader_support.h"
#include "inkformats/zlib_expand.h"

namespace qz {

namespace {

// 25.4 / this is exactly the float nearest 0.1 mm, the tablet's unit.
constexpr double resolution = 253.99999621510509;
constexpr size_t firstBufferSize = 4098;

// The compressed bytes between the "stream" line and the "endstream" line.
bool readStreamBytes(std::istream& input, std::string& bytes)
{
    std::string line;
    if (!std::getline(input, line) || line != "stream")
        return false;
    const std::streampos begin = input.tellg();
    std::streampos end = begin;
    for (;;) {
        // Taken before each line is read, so at the end it marks the start of the "endstream"
        // line.
        end = input.tellg();
        if (!std::getline(input, line))
            return false;
        if (line == "endstream")
            break;
    }
    if (begin < 0 || end < begin)
        return false;
    // The scan may have reached the end of the input and left its flag set.
    input.clear();
    input.seekg(begin);
    bytes.resize(static_cast<size_t>(end - begin));
    input.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string word;
    // Confirms that the bytes read end right where the scan found the marker.
    return input >> word && word == "endstream";
}

// The tablet's x runs down the page: x comes from b, y from a, in floats.
int pointX(int b) { return truncateTo<int>(1400.0f - static_cast<float>(b) * 0.1f); }
// With a = 1000 and b = 4000 the point is x = 1400 - 400 = 1000 and y = 100. 1400 units of 0.1 mm
// are the 140 mm page width.
int pointY(int a) { return truncateTo<int>(static_cast<float>(a) * 0.1f); }

} // namespace

bool skipToLine(std::istream& input, const std::string& text)
{
    std::string line;
    while (std::getline(input, line)) {
        if (line == text)
            return true;
    }
    return false;
}

bool readBoogieBoardPage(DocumentHandler& handler, std::istream& input)
{
    if (input.fail() || !skipToLine(input, "/Filter /FlateDecode >>"))
        return false;
    std::string compressed;
    if (!readStreamBytes(input, compressed))
        return false;
    std::vector<unsigned char> expanded;
    if (!expandGrowing(reinterpret_cast<const unsigned char*>(compressed.data()), compressed.size(),
                       firstBufferSize, expanded))
        return false;
    compressed.clear();

    handler.setResolution(resolution);
    handler.startInk();
    handler.startPage();
    handler.setPageSize(140, 205);

    std::istringstream text(std::string(expanded.begin(), expanded.end()));
    // Keeps the program's global locale, with its digit grouping, out of the number parsing.
    text.imbue(std::locale::classic());
    expanded.clear();
    bool strokeOpen = false;
    int a = 0;
    int b = 0;
    char op = 0;
    // Ends at the first thing that does not read as two integers and a character, the end of the
    // text included.
    while (text >> a >> b >> op) {
        if (op == 'm') {
            if (strokeOpen)
                handler.endStroke();
            handler.startStroke();
            strokeOpen = true;
        } else if (op != 'l' || !strokeOpen) {
            // A line before the first move, or another operator, fails the page.
            return false;
        }
        handler.addPoint(pointX(b), pointY(a), 0, 1);
    }
    // A drawing without a single stroke counts as a failure.
    if (!strokeOpen)
        return false;
    handler.endStroke();
    handler.endPage();
    handler.endInk();
    return true;
}

bool BoogieBoardReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    return readBoogieBoardPage(handler, input);
}

} // namespace qz
