/*
 * Chooses the installed font that draws a text. A request first meets the face kept from the
 * previous call; when that does not do, fontconfig's sorted list is filtered into candidates,
 * which are screened by their listed characters and only then opened through FreeType to count
 * what they really cover. The count of covered characters is shared along the way: it starts as
 * what the kept face covers and becomes the score a candidate must beat.
 */
#include "font_choice.h"

#include "wide_utf8.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qz {

// The candidates' character sets point into this font set's patterns, so it must live as long as
// they are used.
struct FontCatalogue::Sets {
    FcFontSet* sorted = nullptr;
    ~Sets()
    {
        if (sorted)
            FcFontSetDestroy(sorted);
    }
};

// Defaulted here, not in the header, because unique_ptr needs the complete Sets to destroy it.
FontCatalogue::FontCatalogue() = default;
FontCatalogue::~FontCatalogue() = default;
FontCatalogue::FontCatalogue(FontCatalogue&&) noexcept = default;
FontCatalogue& FontCatalogue::operator=(FontCatalogue&&) noexcept = default;

namespace {

// A font can carry several family names, for instance in several languages, so they are tried in
// turn until one matches or the list ends.
bool hasFamily(FcPattern* font, const std::string& name)
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name.c_str())) == 0)
            return true;
    return false;
}

// Scalable sfnt outline fonts of proportional spacing; the faces the glyph
// outlines and the text metrics can come from.
bool usable(FcPattern* font)
{
    FcBool flag = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &flag) != FcResultMatch || !flag)
        return false;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &flag) != FcResultMatch || !flag)
        return false;
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
        return false;
    const char* f = reinterpret_cast<const char*>(format);
    if (std::strcmp(f, "TrueType") != 0 && std::strcmp(f, "CFF") != 0)
        return false;
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch
        && (spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL))
        return false;
    return true;
}

} // namespace

FontCatalogue FontCatalogue::find(std::wstring_view faceName, bool bold)
{
    FontCatalogue result;
    std::string name;
    if (!wideToUtf8(faceName, name) || !FcInit())
        return result;

    FcPattern* request = FcPatternCreate();
    if (request == nullptr)
        return result;
    if (!name.empty())
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult status = FcResultNoMatch;
    // FcFalse turns trimming off; trimming would drop fonts that add no characters beyond those
    // listed earlier.
    FcFontSet* sorted = FcFontSort(nullptr, request, FcFalse, nullptr, &status);
    FcPatternDestroy(request);
    if (sorted == nullptr)
        return result;
    result.sets_ = std::make_unique<Sets>();
    result.sets_->sorted = sorted;

    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        // The sorted list also holds fallbacks of other families, so a named request has to filter
        // them out.
        if (!usable(font) || (!name.empty() && !hasFamily(font, name)))
            continue;
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FontCandidate candidate;
        candidate.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &candidate.index);
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
            candidate.family = reinterpret_cast<const char*>(family);
        // Pushed in pairs: index i must mean the same font in both lists.
        result.candidates_.push_back(std::move(candidate));
        result.charsets_.push_back(charset);
    }
    return result;
}

int FontCatalogue::countCovered(size_t i, std::wstring_view text) const
{
    const auto* charset = static_cast<const FcCharSet*>(charsets_[i]);
    int n = 0;
    for (wchar_t c : text)
        if (FcCharSetHasChar(charset, static_cast<FcChar32>(c)))
            ++n;
    return n;
}

// Example with covered = 0 and enough = 5: the fonts list 3, 5, 5 and really cover 3, 4, 5. Each
// is tried in turn, covered goes 3, 4, 5 and 2 is returned; had the second covered 5, the third
// would not be looked at.
long searchFonts(size_t count, int& covered, int enough, const std::function<int(size_t)>& listed,
                 const std::function<int(size_t)>& tryFont)
{
    long best = -1;
    for (size_t i = 0; i < count && covered < enough; ++i) {
        if (listed(i) <= covered)
            continue;
        const int n = tryFont(i);
        if (n > covered) {
            covered = n;
            best = static_cast<long>(i);
        }
    }
    return best;
}

FontSelection::FontSelection() = default;
FontSelection::~FontSelection() = default;

bool FontSelection::prepare(std::wstring_view text, bool bold, const std::wstring& fontName)
{
    coveredCount_ = 0;
    if (!engine_) {
        auto engine = std::make_unique<FontEngine>();
        if (!engine->ok())
            return false;
        engine_ = std::move(engine);
    }
    if (face_ && (bold != chosenBold_ || fontName != chosenName_))
        face_.reset();
    if (face_) {
        coveredCount_ = face_->countCovered(text);
        // A named face is kept even if it lacks some or all of the characters; the name is not
        // searched for again.
        if (!fontName.empty())
            return coveredCount_ > 0;
    }
    // Without a kept face the count is 0 here, so a non-empty text starts a search and an empty
    // one does not.
    if (static_cast<size_t>(coveredCount_) < text.size()) {
        search(text, bold, fontName);
        chosenBold_ = bold;
        chosenName_ = fontName;
    }
    return coveredCount_ > 0;
}

void FontSelection::search(std::wstring_view text, bool bold, const std::wstring& fontName)
{
    ++searches_;
    const FontCatalogue catalogue = FontCatalogue::find(fontName, bold);
    std::unique_ptr<FontFace> tried;
    const long best = searchFonts(
        catalogue.size(), coveredCount_, static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)),
        [&](size_t i) { return catalogue.countCovered(i, text); },
        [&](size_t i) {
            auto face = engine_->open(catalogue[i].file, catalogue[i].index);
            if (!face || face->isFixedPitch() || face->isSymbol() || face->isScript())
                return -1;
            const int n = face->countCovered(text);
            // coveredCount_ is the same variable searchFonts updates after this returns, so both
            // apply the same test and tried ends as the face of the best index.
            if (n > coveredCount_)
                tried = std::move(face);
            return n;
        });
    if (best >= 0)
        face_ = std::move(tried);
}

} // namespace qz
