// Which installed font draws a text, on fontconfig and FreeType.
//
// The catalogue lists the fonts a search may go through, in the platform's
// order of preference for the request; the selection keeps one font from one
// text operation to the next and searches again only when the request changes
// or, with no face name, when a text has characters the font lacks. The font
// that covers the most characters of the text wins; the first of equals stays.
#pragma once

#include "font_face.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct FontCandidate {
    std::string file;
    int index = 0;
    std::string family;
};

// Installed scalable sfnt fonts of proportional spacing: every face of the
// named family (compared without regard to case), or of every family when
// the name is empty; the faces that best fit the weight come first.
class FontCatalogue {
public:
    FontCatalogue();
    ~FontCatalogue();
    FontCatalogue(FontCatalogue&&) noexcept;
    FontCatalogue& operator=(FontCatalogue&&) noexcept;

    static FontCatalogue find(std::wstring_view faceName, bool bold);

    size_t size() const { return candidates_.size(); }
    const FontCandidate& operator[](size_t i) const { return candidates_[i]; }
    // Characters of the text the font maps by the installed font list,
    // repeats counted.
    int countCovered(size_t i, std::wstring_view text) const;

private:
    struct Sets;
    std::unique_ptr<Sets> sets_;
    std::vector<FontCandidate> candidates_;
    std::vector<const void*> charsets_; // one per candidate, owned by sets_
};

// The search over candidates 0..count-1 in order. listed(i) tells how many
// characters candidate i claims; only one that claims more than the best so
// far is tried, and tryFont(i) returns how many it really covers (negative
// when it cannot be used). A tried font becomes the best only when it covers
// more, so the first of equals stays. Stops once `enough` are covered.
// Returns the index of the new best, or -1 when none beat `covered`, which
// then holds the best count.
long searchFonts(size_t count, int& covered, int enough, const std::function<int(size_t)>& listed,
                 const std::function<int(size_t)>& tryFont);

class FontSelection {
public:
    FontSelection();
    ~FontSelection();

    // Makes sure a font is selected for the text: keeps the selected one
    // while the request (bold, face name) is unchanged, and otherwise, or
    // when the text has characters it lacks and no face name is given,
    // searches. True when the font covers at least one character.
    bool prepare(std::wstring_view text, bool bold, const std::wstring& fontName);

    const FontFace* face() const { return face_.get(); }
    int coveredCount() const { return coveredCount_; }
    bool chosenBold() const { return chosenBold_; }
    const std::wstring& chosenName() const { return chosenName_; }
    // Searches of the installed fonts so far.
    int searches() const { return searches_; }

private:
    void search(std::wstring_view text, bool bold, const std::wstring& fontName);

    std::unique_ptr<FontEngine> engine_; // made on first use; outlives face_
    std::unique_ptr<FontFace> face_;
    bool chosenBold_ = false;
    std::wstring chosenName_;
    int coveredCount_ = 0;
    int searches_ = 0;
};

} // namespace qz
