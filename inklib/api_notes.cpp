// The notes family of the C API: wrappers around NotesDocument.
#include <new>

#include "api_guard.h"
#include "byte_io.h"
#include "notes_document.h"
#include "qz.h"

using qz::guardApi;
using qz::NotesDocument;

namespace {

// Stores and fetches named byte chunks in a NotesDocument for C callers, and writes or reads the
// document through the byte classes. A chunk is picked by its name plus an occurrence number. The
// asNotes helpers dereference the handle, so the functions that use them test it for null first.
NotesDocument& asNotes(QzNotesDocument* notes) { return *static_cast<NotesDocument*>(notes); }
const NotesDocument& asNotes(const QzNotesDocument* notes) { return *static_cast<const NotesDocument*>(notes); }

} // namespace

extern "C" {

QzNotesDocument* qzCreateNotesDocument(void) { return new (std::nothrow) NotesDocument(); }

void qzNotesDocumentDestroy(QzNotesDocument* notes) { delete static_cast<NotesDocument*>(notes); }

void qzNotesDocumentSetChunk(QzNotesDocument* notes, const char* name, int occurrence, const uint8_t* data,
                             int length)
{
    if (!notes || !name)
        return;
    guardApi([&] { asNotes(notes).setChunk(name, occurrence, data, length); });
}

const uint8_t* qzNotesDocumentGetChunk(const QzNotesDocument* notes, const char* name, int occurrence,
                                       int* length)
{
    if (!notes || !name) {
        // Zeroes the length along with the null result, so a caller that looks just at the length
        // does not use a stale count. The length pointer itself is optional.
        if (length)
            *length = 0;
        return nullptr;
    }
    return asNotes(notes).getChunk(name, occurrence, length);
}

void qzNotesDocumentWrite(const QzNotesDocument* notes, QzWriter* writer)
{
    if (!notes || !writer)
        return;
    guardApi([&] { asNotes(notes).write(*static_cast<qz::ByteWriter*>(writer)); });
}

void qzNotesDocumentRead(QzNotesDocument* notes, QzReader* reader)
{
    if (!reader)
        return;
    auto& bytes = *static_cast<qz::ByteReader*>(reader);
    if (!notes) {
        // With no document to fill, the bytes stay unread, so the reader is marked bad; otherwise
        // later reads would carry on from the wrong position.
        bytes.setError();
        return;
    }
    // Running out of memory part way is damage like any other: in the reader.
    if (!guardApi(true, [&] {
            asNotes(notes).read(bytes);
            return true;
        }))
        bytes.setError();
}

} // extern "C"
