// Contextual forms of Arabic letters; each lookup answers -1 when the letter
// has no such form.
#pragma once

#include <cstdint>

int32_t gtArabicInitialForm(int32_t letter);
int32_t gtArabicMedialForm(int32_t letter);
int32_t gtArabicFinalForm(int32_t letter);
// The letter of an isolated form of Presentation Forms-B (U+FE70 to U+FEF4).
int32_t gtArabicIsolatedBase(int32_t form);
// The final lam-alef ligature of lam followed by this alef.
int32_t gtArabicFinalLamAlef(int32_t alef);
// The alef of an isolated lam-alef ligature.
int32_t gtArabicIsolatedLamAlefAlef(int32_t ligature);
