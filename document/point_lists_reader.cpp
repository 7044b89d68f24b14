#include "document/point_lists_reader.h"

#include "document/file_streams.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <fstream>
#include <sstream>

namespace quillane {

namespace {

// The whole file as wide text, decoded leniently, with CRLF line ends made LF
// so that the check for a line end after y sees them.
bool readText(const std::wstring& path, std::wstring& text)
{
    std::ifstream input;
    openInput(input, path);
    if (input.fail())
        return false;
    // Read through the stream, which turns a read error (such as a folder's)
    // into its bad state.
    std::string bytes;
    char buffer[1 << 16];
    while (input.read(buffer, sizeof buffer) || input.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(input.gcount()));
    if (input.bad())
        return false;
    text.clear();
    for (wchar_t c : widenUtf8(bytes)) {
        if (c == L'\n' && !text.empty() && text.back() == L'\r')
            text.back() = L'\n';
        else
            text.push_back(c);
    }
    return true;
}

} // namespace

bool readPointLists(DocumentReceiver& receiver, const std::wstring& path)
{
    std::wstring text;
    if (!readText(path, text))
        return false;
    std::wistringstream in = numberInput(text);
    receiver.startPage();
    while (!(in >> std::ws).eof()) {
        int strokeCount = 0;
        if (!(in >> strokeCount) || strokeCount < 0)
            return false;
        for (int stroke = 0; stroke < strokeCount; ++stroke) {
            int pointCount = 0;
            if (!(in >> pointCount) || pointCount < 1)
                return false;
            receiver.startStroke();
            for (int point = 0; point < pointCount; ++point) {
                float x = 0.0f, y = 0.0f;
                if (!(in >> x >> y))
                    return false;
                // The end of the file ends a point line as a line feed does.
                const auto next = in.peek();
                if (next != L'\n' && next != std::wistringstream::traits_type::eof()) {
                    float ignored = 0.0f;
                    if (!(in >> ignored >> ignored))
                        return false;
                }
                receiver.addPoint(x, y);
            }
        }
    }
    return true;
}

} // namespace quillane
