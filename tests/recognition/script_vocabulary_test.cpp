/*
 * Pins the exact wording of the recognition script's keywords and of the texts that describe their
 * arguments. A table pairs each function with the text it must return, and a single loop calls the
 * functions and compares. The functions take no arguments and the rows share no state, so their
 * order has no effect. Two long texts are then checked by length as well.
 */
#include "recognition/script_vocabulary.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillane;

// The table is kept by hand: a function is checked only once it has a row here, and a deliberate
// change of wording has to be made in both places. Argument texts such as boxSyntax or
// strengthSyntax have a single row of their own, apart from the keywords.
TEST(ScriptVocabulary, EveryWordAndSyntaxText)
{
    // The function is stored as a pointer and called in the loop, not while the table is built. It
    // returns a std::wstring, so comparing it with the literal compares characters; two plain
    // pointers would compare addresses instead.
    struct Entry {
        std::wstring (*text)();
        const wchar_t* expected;
    };
    // Adjacent literals are joined without anything between them, so the space that ends a piece,
    // as after "(manually segmented)", is part of the expected text. The doubled backslash in the
    // source is one character in the string. The row for noArgumentSyntax expects an empty text,
    // not a missing one.
    const Entry entries[] = {
        {addActiveBoxKeyword, L"AddActiveBox"},
        {boxSyntax, L"x y width height"},
        {addResourceKeyword, L"AddResource"},
        {nameSyntax, L"name"},
        {addResDirKeyword, L"AddResDir"},
        {dirSyntax, L"dir"},
        {addStrokeKeyword, L"AddStroke"},
        {addStrokeSyntax, L"x1 y1 ... xn yn"},
        {startFieldKeyword, L"StartField"},
        {startFieldSyntax, L"[id]"},
        {noArgumentSyntax, L""},
        {addCharacterKeyword, L"AddCharacter"},
        {addCharacterSyntax, L"x y width height character proba [alt_char proba_alt_char...]"},
        {addStringKeyword, L"AddString"},
        {stringSyntax, L"string"},
        {addString2Keyword, L"AddString2"},
        {addString2Syntax,
         L"string proba [alt_string proba_alt_string...] (spaces inside strings have to be escaped with '\\')"},
        {addSequenceKeyword, L"AddSequence"},
        {addSequenceSyntax,
         L"sentence (automatically segmented) { \"word1\", \"word2\", ..., \"wordn\" } (manually segmented) "
         L"{ \"word1\", \"word2\", ..., \"wordn\" } { \"trans1\", \"trans2\", ..., \"transn\" } "
         L"(transliteration enabled)"},
        {addWordToLexiconKeyword, L"AddWordToLexicon"},
        {addWordToLexiconSyntax, L"lexiconEntry"},
        {addKeyKeyword, L"AddKey"},
        {addKeySyntax, L"x y width height flags character proba [alt_char proba_alt_char...]"},
        {disableLineBreaksInLabelKeyword, L"DisableLineBreaksInLabel"},
        {discardAccentuationVariationsKeyword, L"DiscardAccentuationVariations"},
        {discardCaseVariationsKeyword, L"DiscardCaseVariations"},
        {enablePartialResultKeyword, L"EnablePartialResult"},
        {enableLineBreaksInLabelKeyword, L"EnableLineBreaksInLabel"},
        {enableOutOfLexiconKeyword, L"EnableOutOfLexicon"},
        {enableRotatedTextKeyword, L"EnableRotatedText"},
        {enableTransliterationKeyword, L"EnableTransliteration"},
        {enableTaggerKeyword, L"EnableTagger"},
        {enablePredictorKeyword, L"EnablePredictor"},
        {enableKeyboardKeyword, L"EnableKeyboard"},
        {endInputUnitKeyword, L"EndInputUnit"},
        {startInputUnitKeyword, L"StartInputUnit"},
        {inputUnitTypesSyntax, L"CHAR GROUP MULTI_LINE_TEXT SINGLE_LINE_TEXT WORD"},
        {setDetectionSensitivityKeyword, L"SetDetectionSensitivity"},
        {setDetectionSensitivitySyntax, L"type weight"},
        {setGlyphDistortionKeyword, L"SetGlyphDistortion"},
        {setSpellingDistortionKeyword, L"SetSpellingDistortion"},
        {distortionSyntax, L"from 0 (none) to 255 (maximum)"},
        {setSpeedQualityCompromiseKeyword, L"SetSpeedQualityCompromise"},
        {speedQualityCompromiseSyntax, L"from 0 (speed) to 255 (quality)"},
        {setGuideBoxKeyword, L"SetGuideBox"},
        {setGuideLinesKeyword, L"SetGuideLines"},
        {setGuideLinesSyntax, L"count firstBaseline gap [toMid [toAsc toDesc]]"},
        {setOverrideAccentuationSchemeKeyword, L"SetOverrideAccentuationScheme"},
        {accentuationSchemesSyntax, L"STRICT_ACCENTUATION LAX_ACCENTUATION"},
        {setOverrideCasingSchemeKeyword, L"SetOverrideCasingScheme"},
        {casingSchemesSyntax, L"LEGACY_CASE STRICT_CASE LAX_CASE"},
        {setCharListSizeKeyword, L"SetCharListSize"},
        {setWordListSizeKeyword, L"SetWordListSize"},
        {setTextListSizeKeyword, L"SetTextListSize"},
        {setWordCompletionListSizeKeyword, L"SetWordCompletionListSize"},
        {setWordPredictionListSizeKeyword, L"SetWordPredictionListSize"},
        {listSizeSyntax, L"x1 where x1 between 1 and 20"},
        {setCoordinateResolutionKeyword, L"SetCoordinateResolution"},
        {setCoordinateResolutionSyntax, L"dpi"},
        {setBeautifierAlignmentStrengthKeyword, L"SetBeautifierAlignmentStrength"},
        {setBeautifierCongruenceStrengthKeyword, L"SetBeautifierCongruenceStrength"},
        {setBeautifierConnectionStrengthKeyword, L"SetBeautifierConnectionStrength"},
        {strengthSyntax, L"strength"},
        {setModelDetectionSensitivityKeyword, L"SetModelDetectionSensitivity"},
        {setModelDetectionSensitivitySyntax, L"weight shape"},
        {setRejectDetectionSensitivityKeyword, L"SetRejectDetectionSensitivity"},
        {setScratchOutDetectionSensitivityKeyword, L"SetScratchOutDetectionSensitivity"},
        {levelSyntax, L"level"},
        {setUserMathNodeLimitKeyword, L"SetUserMathNodeLimit"},
        {setUserMathNodeLimitSyntax, L"from 0 to 65535"},
        {trueFalseSyntax, L"true|false"},
        {accentuationSensitivityKeyword, L"AccentuationSensitivity"},
        {booleanQueryKeyword, L"BooleanQuery"},
        {querySyntax, L"query"},
        {caseSensitivityKeyword, L"CaseSensitivity"},
        {interpretWildcardsKeyword, L"InterpretWildcards"},
        {setFindScoreThresholdKeyword, L"SetFindScoreThreshold"},
        {findScoreThresholdSyntax, L"from 0 (none) to 100 (maximum)"},
        {setIndexAccuracyCompromiseKeyword, L"SetIndexAccuracyCompromise"},
        {slimIndexingKeyword, L"SlimIndexing"},
        {stringQueryKeyword, L"StringQuery"},
        {vocabularyQueryKeyword, L"VocabularyQuery"},
        {vocabularySyntax, L"vocabulary"},
    };
    // EXPECT_EQ does not stop the test, so one run reports each row that differs. A failure prints
    // both texts but not the name of the function, which has to be found by the expected text.
    for (const Entry& entry : entries)
        EXPECT_EQ(entry.text(), entry.expected);
    // The two long texts as counted: double quotes and one backslash included.
    EXPECT_EQ(addSequenceSyntax().size(), 189u);
    // The length guards against the same slip made in the function and in the table, which the
    // loop would let through. The text up to and including "with " has 93 characters; quote,
    // backslash, quote and closing bracket bring it to 97.
    EXPECT_EQ(addString2Syntax().size(), 97u);
}
