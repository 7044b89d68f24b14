// The notes chunk container. A container that parses is written again and
// must parse to the same chunks; its ink chunk goes through the ink decoder.
#include "fuzz/fuzz_targets.h"

#include "inklib/binary_format.h"
#include "inklib/ink_model.h"
#include "inklib/notes_document.h"

namespace qzfuzz {

int notesContainer(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    qz::NotesDocument notes;
    qz::ByteReader reader(data, static_cast<int32_t>(size));
    notes.read(reader);
    if (!reader.isOk())
        return 0;

    qz::ByteWriter writer;
    notes.write(writer);
    qz::NotesDocument again;
    qz::ByteReader back(writer.data(), writer.length());
    again.read(back);
    require(back.isOk(), "a container we wrote does not parse");
    require(again.chunks.size() == notes.chunks.size(), "a container we wrote parses to other chunks");
    for (size_t i = 0; i < notes.chunks.size(); ++i)
        require(again.chunks[i].name == notes.chunks[i].name && again.chunks[i].data == notes.chunks[i].data,
                "a chunk we wrote parses to other bytes");

    int32_t length = 0;
    if (const uint8_t* ink = notes.getChunk("QZ_INK_DOCUMENT", 0, &length)) {
        qz::InkDocument document;
        qz::ByteReader inkReader(ink, length);
        document.read(inkReader);
    }
    return 0;
}

} // namespace qzfuzz
