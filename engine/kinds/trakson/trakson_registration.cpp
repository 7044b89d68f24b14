/*
 * Describes to the registry the object types of this kind and the interfaces each one answers to.
 * The builder and the ink come with a creation function. Strokes, query results and JSON values
 * have none here; the interface functions make them as results of other calls.
 */
#include "engine/core/registry.h"
#include "engine/kinds/trakson/trakson_file.h"
#include "engine/kinds/trakson/trakson_objects.h"
#include "engine/kinds/trakson/trakson_tables.h"

namespace qzengine {

void registerKind_trakson(Registry& registry)
{
    registry.addType({.id = QZ_T_TRAK_STROKE_BUILDER,
                      .interfaces = {QZ_IF_TRAK_STROKE_BUILDER},
                      .createFromBlock = TraksonStrokeBuilder::fromBlock});
    // The ink answers to two interfaces, so its strokes are counted and fetched through the
    // sequence table, not the ink table.
    registry.addType({.id = QZ_T_TRAK_INK, .interfaces = {QZ_IF_TRAK_INK, QZ_IF_TRAK_SEQUENCE},
                      .create = TraksonInk::create});
    registry.addType({.id = QZ_T_TRAK_STROKE, .interfaces = {QZ_IF_TRAK_STROKE}});
    registry.addType({.id = QZ_T_TRAK_QUERY_RESULT, .interfaces = {QZ_IF_TRAK_QUERY_RESULT}});
    registry.addType({.id = QZ_T_JSON_VALUE, .interfaces = {QZ_IF_JSON_VALUE}});
    registerTraksonTables(registry);
    registerTraksonFile(registry);
}

} // namespace qzengine
