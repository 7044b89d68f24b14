/*
 * Keeps one constant list that pairs target names with entry functions, for walking as a span or
 * searching by exact name. Spans and pointers given out refer to that list and stay valid for the
 * whole run. The check function ends the process on failure.
 */
#include "fuzz/fuzz_targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace qzfuzz {

namespace {

// The array's size is deduced, so adding a line is enough. Names must differ, as the search stops
// at the first match.
constexpr std::array kTargets = {
    Target{"binary_ink", binaryInk},
    Target{"notes_container", notesContainer},
    Target{"loader_readers", loaderReaders},
    Target{"xml_parser", xmlParser},
    Target{"ink_script", inkScript},
    Target{"canvas_paste", canvasPaste},
    Target{"app_readers", appReaders},
    Target{"engine_load", engineLoad},
    Target{"gt_container", gtContainer},
    Target{"gt_unipen", gtUnipen},
    Target{"latex_grammar", latexGrammar},
    Target{"recognition_script", recognitionScript},
    Target{"clipboard_strokes", clipboardStrokes},
    Target{"bool_query", boolQuery},
};

} // namespace

std::span<const Target> targets() { return kTargets; }

const Target* findTarget(std::string_view name)
{
    // Iterates by reference: the address returned must be that of the list's element, not of a
    // loop copy.
    for (const Target& target : kTargets)
        if (name == target.name)
            return &target;
    return nullptr;
}

void require(bool condition, const char* message)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", message);
    std::abort();
}

} // namespace qzfuzz
