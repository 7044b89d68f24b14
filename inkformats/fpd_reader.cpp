/*
 * Reads a text page size and hands the stroke list after it to readStrokeList, all within one
 * page; the stream's fail state carries errors to the result.
 */
#include "fpd_reader.h"

#include "ink_reader.h"
#include "text_input.h"

namespace qz {

bool FpdReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    ClassicLocaleScope classic(input);
    handler.setResolution(254);
    handler.startPage();
    skipByteOrderMark(input);
    double width = 0;
    double height = 0;
    input >> width >> height; // a number that cannot be read stays 0
    // Written as negated comparisons so that NaN is refused too.
    if (!(width > 0) || !(height > 0))
        input.setstate(std::ios::failbit);
    handler.setPageSize(width / 10, height / 10);
    handler.startInk();
    readStrokeList(handler, input);
    handler.endInk();
    handler.endPage();
    return !input.fail();
}

} // namespace qz
