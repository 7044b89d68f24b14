// The page family of the C API.
#include "api_support.h"

#include <algorithm>

using namespace qz;

extern "C" {

// Creates, copies, sizes, rotates and serialises ink pages for C callers. A page handle also
// serves as an ink handle through qzInkPageGetInk, so strokes are edited with the ink functions on
// the page itself, not on a copy. Size, address and rotation calls on a null page do nothing or
// return 0.0.
QzInkPage* qzCreateInkPage(double width, double height)
{
    return guardApi<QzInkPage*>(nullptr, [&] {
        auto* page = new InkPage;
        page->setSize(width, height);
        return page;
    });
}

QzInkPage* qzInkPageMakeCopy(const QzInkPage* page) { return makeCopy(asPage(page)); }

void qzInkPageDestroy(QzInkPage* page) { delete asPage(page); }

void qzInkPageAssign(QzInkPage* page, const QzInkPage* other)
{
    if (page && other)
        guardApi([&] { assignCopy(*asPage(page), *asPage(other)); });
}

// A page is pointer-interconvertible with its first member, its Ink.
QzInk* qzInkPageGetInk(QzInkPage* page) { return page; }

double qzInkPageGetWidth(const QzInkPage* page) { return page ? asPage(page)->getWidth() : 0.0; }
double qzInkPageGetHeight(const QzInkPage* page) { return page ? asPage(page)->getHeight() : 0.0; }

void qzInkPageSetSize(QzInkPage* page, double width, double height)
{
    if (page)
        asPage(page)->setSize(width, height);
}

void qzInkPageGetAddress(const QzInkPage* page, uint16_t address[4])
{
    // Copies the values out, so changing the caller's array afterwards leaves the page as it is.
    if (page && address)
        std::copy(asPage(page)->address.begin(), asPage(page)->address.end(), address);
}

void qzInkPageSetAddress(QzInkPage* page, const uint16_t address[4])
{
    // The 4 in the parameter type is not enforced, as an array parameter is a plain pointer; the
    // caller must supply at least four values.
    if (page && address)
        std::copy(address, address + 4, asPage(page)->address.begin());
}

void qzInkPageRotate90(QzInkPage* page, int direction)
{
    if (page)
        asPage(page)->rotate90(direction);
}

void qzInkPageWrite(const QzInkPage* page, QzWriter* writer, int compressed) { writeRecord(asPage(page), writer, compressed); }
void qzInkPageRead(QzInkPage* page, QzReader* reader) { readRecord(asPage(page), reader); }

} // extern "C"
