// The words of recognition scripts and the syntax texts shown with them,
// defined once for every parser, editor and recognizer of every kind. Each
// call returns a new string.
#pragma once

#include <string>

namespace quillane {

// Standard commands of every field.
std::wstring addActiveBoxKeyword();      // "AddActiveBox"
std::wstring boxSyntax();                // "x y width height"
std::wstring addResourceKeyword();       // "AddResource"
std::wstring nameSyntax();               // "name"
std::wstring addResDirKeyword();         // "AddResDir"
std::wstring dirSyntax();                // "dir"
std::wstring addStrokeKeyword();         // "AddStroke"
std::wstring addStrokeSyntax();          // "x1 y1 ... xn yn"
std::wstring startFieldKeyword();        // "StartField"
std::wstring startFieldSyntax();         // "[id]"
// The syntax of the commands that take no argument: empty.
std::wstring noArgumentSyntax();

// Text and keyboard commands.
std::wstring addCharacterKeyword();
std::wstring addCharacterSyntax();
std::wstring addStringKeyword();
std::wstring stringSyntax();
std::wstring addString2Keyword();
std::wstring addString2Syntax();
std::wstring addSequenceKeyword();
std::wstring addSequenceSyntax();
std::wstring addWordToLexiconKeyword();
std::wstring addWordToLexiconSyntax();
std::wstring addKeyKeyword();
std::wstring addKeySyntax();
std::wstring disableLineBreaksInLabelKeyword();
std::wstring discardAccentuationVariationsKeyword();
std::wstring discardCaseVariationsKeyword();
std::wstring enablePartialResultKeyword();
std::wstring enableLineBreaksInLabelKeyword();
std::wstring enableOutOfLexiconKeyword();
std::wstring enableRotatedTextKeyword();
std::wstring enableTransliterationKeyword();
std::wstring enableTaggerKeyword();
std::wstring enablePredictorKeyword();
std::wstring enableKeyboardKeyword();
std::wstring endInputUnitKeyword();
std::wstring startInputUnitKeyword();
std::wstring inputUnitTypesSyntax();     // the input unit types joined by blanks
std::wstring setDetectionSensitivityKeyword();
std::wstring setDetectionSensitivitySyntax();
std::wstring setGlyphDistortionKeyword();
std::wstring setSpellingDistortionKeyword();
std::wstring distortionSyntax();
std::wstring setSpeedQualityCompromiseKeyword();
std::wstring speedQualityCompromiseSyntax();
std::wstring setGuideBoxKeyword();       // its syntax is boxSyntax
std::wstring setGuideLinesKeyword();
std::wstring setGuideLinesSyntax();
std::wstring setOverrideAccentuationSchemeKeyword();
std::wstring accentuationSchemesSyntax();  // the accentuation schemes joined by blanks
std::wstring setOverrideCasingSchemeKeyword();
std::wstring casingSchemesSyntax();      // the casing schemes joined by blanks
std::wstring setCharListSizeKeyword();
std::wstring setWordListSizeKeyword();
std::wstring setTextListSizeKeyword();
std::wstring setWordCompletionListSizeKeyword();
std::wstring setWordPredictionListSizeKeyword();
std::wstring listSizeSyntax();
std::wstring setCoordinateResolutionKeyword();
std::wstring setCoordinateResolutionSyntax();

// Shape and math commands.
std::wstring setBeautifierAlignmentStrengthKeyword();
std::wstring setBeautifierCongruenceStrengthKeyword();
std::wstring setBeautifierConnectionStrengthKeyword();
std::wstring strengthSyntax();
std::wstring setModelDetectionSensitivityKeyword();
std::wstring setModelDetectionSensitivitySyntax();
std::wstring setRejectDetectionSensitivityKeyword();
std::wstring setScratchOutDetectionSensitivityKeyword();
std::wstring levelSyntax();
std::wstring setUserMathNodeLimitKeyword();
std::wstring setUserMathNodeLimitSyntax();
// What the editors show beside the spinners of these levels.
std::wstring strengthRangeSyntax();      // "strength where strength between 0 and 100"
std::wstring levelRangeSyntax();         // "x where x between 0 and 100"

// Ink search commands.
std::wstring trueFalseSyntax();          // "true|false"
std::wstring accentuationSensitivityKeyword();
std::wstring booleanQueryKeyword();
std::wstring querySyntax();
std::wstring caseSensitivityKeyword();
std::wstring interpretWildcardsKeyword();
std::wstring setFindScoreThresholdKeyword();
std::wstring findScoreThresholdSyntax();
std::wstring setIndexAccuracyCompromiseKeyword();
std::wstring slimIndexingKeyword();
std::wstring stringQueryKeyword();
std::wstring vocabularyQueryKeyword();
std::wstring vocabularySyntax();

} // namespace quillane
