/*
 * Supplies the literal text behind the script vocabulary: keyword functions return the bare
 * command word, syntax functions the pattern of the arguments that follow it. Most texts are fixed
 * literals, while the lists of input unit types, accentuation schemes and casing schemes are
 * joined from their name lists at each call. The functions share no state and can be called in any
 * order. Limits named in a syntax text are wording only; nothing here checks a value against them.
 */
#include "recognition/script_vocabulary.h"

#include "recognition/word_lists.h"

namespace quillane {

std::wstring addActiveBoxKeyword() { return L"AddActiveBox"; }
std::wstring boxSyntax() { return L"x y width height"; }
std::wstring addResourceKeyword() { return L"AddResource"; }
std::wstring nameSyntax() { return L"name"; }
std::wstring addResDirKeyword() { return L"AddResDir"; }
std::wstring dirSyntax() { return L"dir"; }
std::wstring addStrokeKeyword() { return L"AddStroke"; }
// Coordinates come in x y pairs, so the number of arguments is even: four numbers make two points.
std::wstring addStrokeSyntax() { return L"x1 y1 ... xn yn"; }
std::wstring startFieldKeyword() { return L"StartField"; }
// Square brackets mark a part that may be left out, here and in the longer patterns below.
std::wstring startFieldSyntax() { return L"[id]"; }
std::wstring noArgumentSyntax() { return std::wstring(); }

std::wstring addCharacterKeyword() { return L"AddCharacter"; }
// Four box numbers come first, then the character with its proba, then two more words for each
// alternative. Two alternatives make 4 + 2 + 4 = 10 arguments.
std::wstring addCharacterSyntax() { return L"x y width height character proba [alt_char proba_alt_char...]"; }
std::wstring addStringKeyword() { return L"AddString"; }
std::wstring stringSyntax() { return L"string"; }
std::wstring addString2Keyword() { return L"AddString2"; }
std::wstring addString2Syntax()
{
    // The doubled backslash is C++ escaping, so the text shows a single one. Blanks separate the
    // arguments, which is why a blank that belongs to a string has to be escaped.
    return L"string proba [alt_string proba_alt_string...] (spaces inside strings have to be escaped with '\\')";
}
std::wstring addSequenceKeyword() { return L"AddSequence"; }
std::wstring addSequenceSyntax()
{
    // Three forms in one text: a plain sentence, one braced word list, or two braced lists in
    // which the i-th trans belongs to the i-th word. The adjacent literals are joined into one
    // string, so the blank at the end of the first two pieces is needed to keep the words apart.
    return L"sentence (automatically segmented) { \"word1\", \"word2\", ..., \"wordn\" } (manually segmented) "
           L"{ \"word1\", \"word2\", ..., \"wordn\" } { \"trans1\", \"trans2\", ..., \"transn\" } "
           L"(transliteration enabled)";
}
std::wstring addWordToLexiconKeyword() { return L"AddWordToLexicon"; }
std::wstring addWordToLexiconSyntax() { return L"lexiconEntry"; }
std::wstring addKeyKeyword() { return L"AddKey"; }
// Same order as addCharacterSyntax except for flags between the height and the character, so the
// character is the sixth argument here and not the fifth.
std::wstring addKeySyntax() { return L"x y width height flags character proba [alt_char proba_alt_char...]"; }
std::wstring disableLineBreaksInLabelKeyword() { return L"DisableLineBreaksInLabel"; }
std::wstring discardAccentuationVariationsKeyword() { return L"DiscardAccentuationVariations"; }
std::wstring discardCaseVariationsKeyword() { return L"DiscardCaseVariations"; }
std::wstring enablePartialResultKeyword() { return L"EnablePartialResult"; }
std::wstring enableLineBreaksInLabelKeyword() { return L"EnableLineBreaksInLabel"; }
std::wstring enableOutOfLexiconKeyword() { return L"EnableOutOfLexicon"; }
std::wstring enableRotatedTextKeyword() { return L"EnableRotatedText"; }
std::wstring enableTransliterationKeyword() { return L"EnableTransliteration"; }
std::wstring enableTaggerKeyword() { return L"EnableTagger"; }
std::wstring enablePredictorKeyword() { return L"EnablePredictor"; }
std::wstring enableKeyboardKeyword() { return L"EnableKeyboard"; }
std::wstring endInputUnitKeyword() { return L"EndInputUnit"; }
std::wstring startInputUnitKeyword() { return L"StartInputUnit"; }
// Joined from the name list at each call, so a type added to that list appears here without an
// edit.
std::wstring inputUnitTypesSyntax() { return joinStringListWithBlanks(inputUnitTypeNames()); }
std::wstring setDetectionSensitivityKeyword() { return L"SetDetectionSensitivity"; }
// The weight is the second argument here, whereas setModelDetectionSensitivitySyntax puts it
// first.
std::wstring setDetectionSensitivitySyntax() { return L"type weight"; }
std::wstring setGlyphDistortionKeyword() { return L"SetGlyphDistortion"; }
std::wstring setSpellingDistortionKeyword() { return L"SetSpellingDistortion"; }
std::wstring distortionSyntax() { return L"from 0 (none) to 255 (maximum)"; }
std::wstring setSpeedQualityCompromiseKeyword() { return L"SetSpeedQualityCompromise"; }
// Same scale as distortionSyntax, but here both ends name a goal: low values favour speed, high
// values quality.
std::wstring speedQualityCompromiseSyntax() { return L"from 0 (speed) to 255 (quality)"; }
std::wstring setGuideBoxKeyword() { return L"SetGuideBox"; }
std::wstring setGuideLinesKeyword() { return L"SetGuideLines"; }
// The nested brackets allow three, four or six numbers. toAsc and toDesc come only as a pair and
// only after toMid, so five numbers do not fit the pattern.
std::wstring setGuideLinesSyntax() { return L"count firstBaseline gap [toMid [toAsc toDesc]]"; }
std::wstring setOverrideAccentuationSchemeKeyword() { return L"SetOverrideAccentuationScheme"; }
std::wstring accentuationSchemesSyntax() { return joinStringListWithBlanks(accentuationSchemeNames()); }
std::wstring setOverrideCasingSchemeKeyword() { return L"SetOverrideCasingScheme"; }
std::wstring casingSchemesSyntax() { return joinStringListWithBlanks(casingSchemeNames()); }
std::wstring setCharListSizeKeyword() { return L"SetCharListSize"; }
std::wstring setWordListSizeKeyword() { return L"SetWordListSize"; }
std::wstring setTextListSizeKeyword() { return L"SetTextListSize"; }
std::wstring setWordCompletionListSizeKeyword() { return L"SetWordCompletionListSize"; }
std::wstring setWordPredictionListSizeKeyword() { return L"SetWordPredictionListSize"; }
// The limits are part of a fixed text, so a change to the accepted list sizes has to be made here
// by hand as well.
std::wstring listSizeSyntax() { return L"x1 where x1 between 1 and 20"; }
std::wstring setCoordinateResolutionKeyword() { return L"SetCoordinateResolution"; }
std::wstring setCoordinateResolutionSyntax() { return L"dpi"; }

std::wstring setBeautifierAlignmentStrengthKeyword() { return L"SetBeautifierAlignmentStrength"; }
std::wstring setBeautifierCongruenceStrengthKeyword() { return L"SetBeautifierCongruenceStrength"; }
std::wstring setBeautifierConnectionStrengthKeyword() { return L"SetBeautifierConnectionStrength"; }
// Names the argument without its limits; strengthRangeSyntax is the variant that states 0 to 100.
// levelSyntax and levelRangeSyntax differ in the same way.
std::wstring strengthSyntax() { return L"strength"; }
std::wstring setModelDetectionSensitivityKeyword() { return L"SetModelDetectionSensitivity"; }
std::wstring setModelDetectionSensitivitySyntax() { return L"weight shape"; }
std::wstring setRejectDetectionSensitivityKeyword() { return L"SetRejectDetectionSensitivity"; }
std::wstring setScratchOutDetectionSensitivityKeyword() { return L"SetScratchOutDetectionSensitivity"; }
std::wstring levelSyntax() { return L"level"; }
std::wstring setUserMathNodeLimitKeyword() { return L"SetUserMathNodeLimit"; }
// Both ends are included, and the upper one is the largest value of an unsigned 16-bit number.
std::wstring setUserMathNodeLimitSyntax() { return L"from 0 to 65535"; }
std::wstring strengthRangeSyntax() { return L"strength where strength between 0 and 100"; }
std::wstring levelRangeSyntax() { return L"x where x between 0 and 100"; }

// The bar separates alternatives, of which one is written.
std::wstring trueFalseSyntax() { return L"true|false"; }
std::wstring accentuationSensitivityKeyword() { return L"AccentuationSensitivity"; }
std::wstring booleanQueryKeyword() { return L"BooleanQuery"; }
std::wstring querySyntax() { return L"query"; }
std::wstring caseSensitivityKeyword() { return L"CaseSensitivity"; }
std::wstring interpretWildcardsKeyword() { return L"InterpretWildcards"; }
std::wstring setFindScoreThresholdKeyword() { return L"SetFindScoreThreshold"; }
// This scale ends at 100, unlike the distortion and speed texts, which run to 255.
std::wstring findScoreThresholdSyntax() { return L"from 0 (none) to 100 (maximum)"; }
std::wstring setIndexAccuracyCompromiseKeyword() { return L"SetIndexAccuracyCompromise"; }
std::wstring slimIndexingKeyword() { return L"SlimIndexing"; }
std::wstring stringQueryKeyword() { return L"StringQuery"; }
std::wstring vocabularyQueryKeyword() { return L"VocabularyQuery"; }
std::wstring vocabularySyntax() { return L"vocabulary"; }

} // namespace quillane
