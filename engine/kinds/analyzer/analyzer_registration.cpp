/*
 * Makes the analyzer known to the engine: its object types with their interfaces, the level
 * property with its check and default, the parser of scripted answers and the interface tables.
 * The interface ids listed with the types are the ones under which registerAnalyzerTables adds the
 * tables, so the two must be kept in step.
 */
#include "engine/core/registry.h"
#include "engine/kinds/analyzer/analyzer_answer.h"
#include "engine/kinds/analyzer/analyzer_objects.h"

#include <cstring>

namespace qzengine {

namespace {

// Copies the level out because the value comes as an untyped pointer; it must hold four bytes,
// which the property's size of 4 matches. Both end levels are accepted.
qzErrorCode processingLevel(const void* value)
{
    int32_t level;
    std::memcpy(&level, value, sizeof level);
    return level >= QZ_ANALYZER_STROKE_TYPE_LEVEL && level <= QZ_ANALYZER_BEAUTIFICATION_LEVEL
               ? QZ_E_NO_ERROR
               : QZ_E_INVALID_ARGUMENT;
}

} // namespace

void registerKind_analyzer(Registry& registry)
{
    registry.addType({.id = QZ_T_ANALYZER, .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_ANALYZER}, .create = Analyzer::create});
    registry.addType(
        {.id = QZ_T_ANALYZER_DOCUMENT, .interfaces = {QZ_IF_ANALYZER_DOCUMENT}, .create = AnalyzerDocument::create});
    // Made by the runs only.
    registry.addType({.id = QZ_T_ANALYZER_TEXT_LINE, .interfaces = {QZ_IF_ANALYZER_TEXT_LINE}});
    registry.addType({.id = QZ_T_ANALYZER_UNDERLINE, .interfaces = {QZ_IF_ANALYZER_UNDERLINE}});
    registry.addType({.id = QZ_T_ANALYZER_TABLE, .interfaces = {QZ_IF_ANALYZER_TABLE}});
    registry.addType({.id = QZ_T_ANALYZER_RULING_LINE, .interfaces = {QZ_IF_ANALYZER_RULING_LINE}});
    registry.addType({.id = QZ_T_ANALYZER_CELL, .interfaces = {QZ_IF_ANALYZER_CELL}});
    registry.addType({.id = QZ_T_ANALYZER_SHAPE, .interfaces = {QZ_IF_ANALYZER_SHAPE}});
    registry.addType({.id = QZ_T_ANALYZER_GROUP, .interfaces = {QZ_IF_ANALYZER_GROUP}});

    registry.addProperty({.id = QZ_P_ANALYZER_LEVEL,
                          .size = 4,
                          .defaultValue = propertyBytes(int32_t{QZ_ANALYZER_BEAUTIFICATION_LEVEL}),
                          .check = processingLevel});
    registry.addAnswerKind("analyzer", parseAnalyzerAnswer);
    registerAnalyzerTables(registry);
}

} // namespace qzengine
