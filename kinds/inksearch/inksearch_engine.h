// The engine objects of an ink search, made the one way the recognizer and
// the query tree both make them: indexers, finders and the four kinds of
// query, each creation checked, and a search run over an index.
#pragma once

#include "recognition/engine_calls.h"

#include <cstdint>
#include <string>

namespace quillane {

EngineObjectRef createIndexerObject(const EngineHandle& engine);
EngineObjectRef createSlimIndexerObject(const EngineHandle& engine);
// Unchecked: a finder the engine refused fails the first call that takes it.
EngineObjectRef createFinderObject(const EngineHandle& engine);

// A string query over the UTF-8 text with its exact length. The flags go
// to the engine by name, whichever caller orders them how.
EngineObjectRef createStringQueryObject(const EngineHandle& engine, qzObject charset, const std::string& utf8,
                                        bool accentuationSensitive, bool caseSensitive, bool interpretWildcards);
// Any word of the vocabulary resource.
EngineObjectRef createVocabularyQueryObject(const EngineHandle& engine, qzObject vocabulary);
// Two queries combined by the operator type (809 to 812).
EngineObjectRef createBinaryQueryObject(const EngineHandle& engine, std::uint32_t type, qzObject left,
                                        qzObject right);

// Attaches the index and the query to the finder and runs it; true when its
// result holds an occurrence.
bool runFinder(const EngineHandle& engine, qzObject finder, qzObject index, qzObject query);

} // namespace quillane
