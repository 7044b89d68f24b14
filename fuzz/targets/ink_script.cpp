// The ink script: the whole reader path (parser, callbacks, adapter, the
// application's document builder with its segmentation), whose ink must stay
// within what the script's size allows, then the bare parser once more with
// the input handed over in small pieces, whose size the first byte picks, so
// that token refills fall everywhere.
#include "fuzz/fuzz_targets.h"

#include "document/document_builder.h"
#include "document/ink_reader.h"
#include "document/ink_script_parser.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace qzfuzz {

namespace {

struct Pieces {
    const uint8_t* data;
    size_t size;
    size_t piece;
    size_t position = 0;

    static size_t read(void* buffer, size_t count, void* source)
    {
        auto& self = *static_cast<Pieces*>(source);
        const size_t n = std::min({count, self.piece, self.size - self.position});
        if (n > 0)
            std::memcpy(buffer, self.data + self.position, n);
        self.position += n;
        return n;
    }
};

} // namespace

int inkScript(const uint8_t* data, size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size),
                             std::ios::in | std::ios::binary);
    input.imbue(std::locale::classic());
    quillane::DocumentBuilder builder;
    builder.addCommand(L"StartSegmentation");
    quillane::Adapter adapter(builder);
    try {
        kestrane::utils::readInk(input, adapter);
    } catch (const kestrane::utils::ReadInkHandler::Exception&) {
        // A failed parse is the reader's refusal; the builder takes what came.
    }
    // What a script hands out is bounded by what it stores, so by its size.
    std::size_t points = 0;
    for (const auto& page : builder.finish().pages)
        for (const quillane::Stroke& stroke : page->strokes)
            points += stroke.size();
    require(points <= quillane::inkDeliveryLimit(size), "a script delivered more ink than its size allows");

    Pieces pieces{data, size, size == 0 ? 1 : 1 + data[0] % 16u};
    const int result = quillane::parseInkScript(Pieces::read, &pieces, quillane::InkScriptCallbacks{}, nullptr);
    require(result >= quillane::InkScriptSuccess && result <= quillane::InkScriptTooMuchInk,
            "the parser ended with a result it does not define");
    return 0;
}

} // namespace qzfuzz
