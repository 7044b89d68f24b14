// The application's readers: the first byte picks one from its reader
// registry (the qnf, ink script, PNT and UNIPEN readers of its own, and the
// formats imported through the ink library), the rest is the file. What a
// reader accepts is saved as qnf, UNIPEN and notes and must open again from
// there; qnf keeps every stroke with its points.
#include "recognition/engine_formats.h"
#include "fuzz/fuzz_targets.h"

#include "document/document.h"
#include "document/document_builder.h"
#include "document/ink_import.h"
#include "document/quillane_format.h"
#include "document/reader_registry.h"
#include "document/unp_format.h"
#include "document/writer_registry.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qzfuzz {

namespace {

// A file of this process in the temporary folder, removed when done.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& extension)
    {
        const std::string name = "qzfuzz-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".";
        path_ = (std::filesystem::temp_directory_path() / name).wstring() + extension;
    }
    ~TemporaryFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return path_; }

private:
    static inline int counter = 0;
    std::wstring path_;
};

std::vector<size_t> strokeShape(const quillane::Document& document)
{
    std::vector<size_t> shape;
    for (size_t p = 0; p < document.pageCount(); ++p) {
        const quillane::StrokeList& strokes = document.page(p).strokes;
        shape.push_back(strokes.size());
        for (const quillane::Stroke& stroke : strokes)
            shape.push_back(stroke.size());
    }
    return shape;
}

// Saved through the writer registry and read back with the format's reader;
// nothing when the writer refuses the document.
template <class Reader>
void saveAndReopen(const quillane::Document& document, const std::wstring& extension, bool sameStrokes)
{
    static const quillane::WriterRegistry writers = quillane::createAllWriters();
    const TemporaryFile file(extension);
    if (!writers.save(document, file.path()))
        return;
    quillane::DocumentBuilder builder;
    require(Reader().read(builder, file.path()), "a saved file does not open again");
    if (sameStrokes)
        require(strokeShape(builder.finish()) == strokeShape(document), "a saved file opens with other strokes");
}

} // namespace

int appReaders(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const quillane::ReaderRegistry registry = quillane::createAllReaders();
    const auto& readers = registry.readers();
    quillane::DocumentReader& reader = *readers[data[0] % readers.size()];

    const TemporaryFile input(reader.extension());
    {
        std::ofstream out(std::filesystem::path(input.path()), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    quillane::DocumentBuilder builder;
    if (!reader.read(builder, input.path()))
        return 0;
    const quillane::Document& document = builder.finish();
    saveAndReopen<quillane::QuillaneReader>(document, L"qnf", true);
    saveAndReopen<quillane::UnpReader>(document, L"unp", false);
    saveAndReopen<quillane::NotesReader>(document, L"notes", false);
    return 0;
}

} // namespace qzfuzz
