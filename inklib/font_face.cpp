/*
 * Opens font files through FreeType and reports their coverage, metrics, advances and outlines.
 * Opening a face fixes one scale from the font's design units to a cell of kFontCellHeight;
 * metrics, advances and outline points pass through it, so they agree with each other. The library
 * holder must outlive the faces opened from it, since closing the library also destroys its faces.
 * Outlines are gathered by callbacks that FreeType runs while walking the glyph.
 */
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <initializer_list>

namespace qz {

struct FontEngine::Library {
    FT_Library library = nullptr;
    ~Library()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

struct FontFace::Handle {
    FT_Face face = nullptr;
    ~Handle()
    {
        if (face)
            FT_Done_Face(face);
    }
};

FontEngine::FontEngine() : library_(std::make_unique<Library>())
{
    if (FT_Init_FreeType(&library_->library) != 0)
        library_->library = nullptr;
}

FontEngine::~FontEngine() = default;

bool FontEngine::ok() const { return library_->library != nullptr; }

std::unique_ptr<FontFace> FontEngine::open(const std::string& file, int index) const
{
    if (!ok())
        return nullptr;
    // Owns the face from here on, so the early return for an unsuitable font closes it.
    auto handle = std::make_unique<FontFace::Handle>();
    if (FT_New_Face(library_->library, file.c_str(), index, &handle->face) != 0) {
        handle->face = nullptr;
        return nullptr;
    }
    const FT_Face face = handle->face;
    // Only sfnt outline fonts carry the tables the metrics come from.
    if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || face->units_per_EM == 0)
        return nullptr;
    std::unique_ptr<FontFace> result(new FontFace(std::move(handle), file, index));
    // Sets unitScale_, which advances and outlines use, so it has to run before the face is handed
    // out.
    result->computeMetrics();
    return result;
}

FontFace::FontFace(std::unique_ptr<Handle> handle, std::string file, int index)
    : handle_(std::move(handle)), file_(std::move(file)), index_(index)
{
}

FontFace::~FontFace() = default;

std::string FontFace::familyName() const
{
    return handle_->face->family_name ? handle_->face->family_name : "";
}

std::string FontFace::styleName() const
{
    return handle_->face->style_name ? handle_->face->style_name : "";
}

bool FontFace::isBold() const { return (handle_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool FontFace::isFixedPitch() const { return FT_IS_FIXED_WIDTH(handle_->face); }

bool FontFace::isSymbol() const
{
    const FT_Face face = handle_->face;
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
            return true;
    // Unicode lookups need a Unicode charmap selected; a face without one is treated as a symbol
    // font.
    return face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE;
}

bool FontFace::isScript() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle_->face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 == nullptr || os2->version == 0xFFFF)
        return false;
    const int panoseFamily = os2->panose[0];
    // The class is the high byte: 0x0A01 gives 10.
    const int familyClass = (os2->sFamilyClass >> 8) & 0xFF;
    return panoseFamily == 3 || familyClass == 10; // hand-written; script class
}

void FontFace::computeMetrics()
{
    const FT_Face face = handle_->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const bool hasOs2 = os2 != nullptr && os2->version != 0xFFFF;

    // The cell is what the platform fonts are sized by: the Windows ascent
    // and descent where the font gives them.
    double ascent = 0.0, descent = 0.0;
    if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else if (hhea != nullptr && hhea->Ascender - hhea->Descender > 0) {
        ascent = hhea->Ascender;
        // hhea descenders are negative below the baseline, while the Windows descent is positive;
        // the sign is turned to match.
        descent = -static_cast<double>(hhea->Descender);
    } else if (face->ascender - face->descender > 0) {
        ascent = face->ascender;
        descent = -static_cast<double>(face->descender);
    } else {
        // Last resort: the whole em as ascent. open() refuses a zero em, so the divisor below
        // stays above zero.
        ascent = face->units_per_EM;
    }
    const double f = kFontCellHeight / (ascent + descent);
    unitScale_ = f;

    auto units = [f](double design) { return static_cast<int>(std::lround(design * f)); };
    metrics_.ascent = units(ascent);
    metrics_.descent = units(descent);
    // Summed from the rounded parts so that ascent + descent equals height exactly: 7.5 and 2.5
    // round to 8 and 3, giving 11 rather than 10.
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.internalLeading = metrics_.height - units(face->units_per_EM);
    if (hhea != nullptr) {
        const double hheaHeight = static_cast<double>(hhea->Ascender) - hhea->Descender;
        // The line gap counts only as far as it exceeds what the cell already adds over the hhea
        // height: a cell of 2400, an hhea height of 2200 and a line gap of 300 leave 100, while a
        // line gap of 150 leaves none.
        const double gap = hhea->Line_Gap - ((ascent + descent) - hheaHeight);
        metrics_.externalLeading = gap > 0.0 ? units(gap) : 0;
    }
    metrics_.underscorePosition = units(face->underline_position);
    metrics_.underscoreSize = units(face->underline_thickness);
}

uint32_t FontFace::glyphIndex(char32_t c) const
{
    return static_cast<uint32_t>(FT_Get_Char_Index(handle_->face, static_cast<FT_ULong>(c)));
}

int FontFace::countCovered(std::wstring_view text) const
{
    int n = 0;
    for (wchar_t c : text)
        if (glyphIndex(static_cast<char32_t>(c)) != 0)
            ++n;
    return n;
}

// FT_LOAD_NO_SCALE returns the advance in whole design units, not 16.16, so unitScale_ is the only
// conversion. A glyph whose advance cannot be read counts as zero wide.
int FontFace::advance(uint32_t glyph) const
{
    FT_Fixed value = 0;
    if (FT_Get_Advance(handle_->face, glyph, FT_LOAD_NO_SCALE, &value) != 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(value) * unitScale_));
}

namespace {

struct DecomposeState {
    GlyphOutline* out;
    double f;

    // The op tells a reader how many points belong to it: one for a move or line, two for a
    // quadratic, three for a cubic, with the end point last.
    void add(GlyphOutline::Op op, std::initializer_list<const FT_Vector*> points)
    {
        out->ops.push_back(op);
        for (const FT_Vector* p : points)
            out->points.push_back({static_cast<double>(p->x) * f, static_cast<double>(p->y) * f});
    }
};

// The callbacks run inside FreeType's C frames: nothing may be thrown through them.
template <class Body>
int guarded(Body body)
{
    try {
        body();
        return 0;
    } catch (...) {
        // A non-zero result makes FreeType stop the walk, and outline() then fails.
        return 1;
    }
}

int moveTo(const FT_Vector* to, void* user)
{
    return guarded([&] { static_cast<DecomposeState*>(user)->add(GlyphOutline::Op::Move, {to}); });
}

int lineTo(const FT_Vector* to, void* user)
{
    return guarded([&] { static_cast<DecomposeState*>(user)->add(GlyphOutline::Op::Line, {to}); });
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    return guarded([&] { static_cast<DecomposeState*>(user)->add(GlyphOutline::Op::Quadratic, {control, to}); });
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    return guarded(
        [&] { static_cast<DecomposeState*>(user)->add(GlyphOutline::Op::Cubic, {control1, control2, to}); });
}

} // namespace

// False covers both a failed load and a glyph with nothing to draw, such as a space; out is then
// empty.
bool FontFace::outline(uint32_t glyph, GlyphOutline& out) const
{
    out.clear();
    const FT_Face face = handle_->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0 || slot->outline.n_points <= 0)
        return false;
    static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    DecomposeState state{&out, unitScale_};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &state) != 0) {
        out.clear();
        return false;
    }
    return !out.empty();
}

} // namespace qz
