#include "document/script_values.h"

namespace quillane {

bool readCharacterCandidates(std::wistream& in, FloatBox& box, std::vector<CharacterCandidate>& candidates)
{
    ClassicNumberScope scope(in);
    if (!readActiveBox(in, box))
        return false;
    for (;;) {
        std::wstring word;
        if (!(in >> word))
            return !candidates.empty();
        if (word == L"SPACE")
            word = L" ";
        else if (word == L"\\n")
            word = L"\n";
        float probability = 0.0f;
        if (!(in >> probability) || !(probability > 0.0f) || probability > 1.0f)
            return false;
        candidates.push_back({std::move(word), probability});
    }
}

} // namespace quillane
