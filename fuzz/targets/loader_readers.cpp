// Every built-in reader of the ink loader: the first byte picks one from the
// loader's own table (so readers added to it are fuzzed without a change
// here), the rest is the file. It reads as the loader lets it read a stream,
// into a fresh builder, and no exception may leave it. A document it accepts
// must survive our binary format, as the notes writer stores it.
#include "fuzz/fuzz_targets.h"

#include "inkformats/document_builder.h"
#include "inkformats/ink_loader.h"
#include "inklib/binary_format.h"

#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qzfuzz {

int loaderReaders(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<std::unique_ptr<qz::DocumentReader>> readers;
    qz::addBuiltInReaders(readers);
    if (readers.empty())
        return 0;
    qz::DocumentReader& reader = *readers[data[0] % readers.size()];

    std::istringstream input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                             std::ios::in | std::ios::binary);
    input.imbue(std::locale::classic());
    qz::DocumentBuilder builder(0, 0, 0);
    if (!reader.read(builder, std::wstring(L"fuzz.") + reader.getExtension(), input))
        return 0;
    qz::ByteWriter writer;
    builder.document.write(writer, true);
    qz::InkDocument again;
    qz::ByteReader back(writer.data(), writer.length());
    again.read(back);
    require(back.isOk() && back.isAtEnd(), "a loaded document does not read back from our binary format");
    require(again.pages.size() == builder.document.pages.size(), "a loaded document reads back with other pages");
    return 0;
}

} // namespace qzfuzz
