/*
 * Tells a Registry all that the shape kind offers: its object types with the interfaces they
 * answer, its properties, the parser for "shape" answers and the interface tables. Types given a
 * create function can be made on request. A type lists only interface ids, and registerShapeTables
 * binds the shape ids among them to their functions, so the two lists have to agree.
 */
#include "engine/core/registry.h"
#include "engine/kinds/shape/shape_answer.h"
#include "engine/kinds/shape/shape_objects.h"
#include "engine/kinds/shape/shape_tables.h"

namespace qzengine {

void registerKind_shape(Registry& registry)
{
    registry.addType({.id = QZ_T_SHAPE_RECOGNIZER,
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_SHAPE_MODELS, QZ_IF_SHAPE_PROCESS},
                      .create = ShapeRecognizer::create});
    registry.addType({.id = QZ_T_SHAPE_BEAUTIFIER,
                      .interfaces = {QZ_IF_ATTACHMENTS, QZ_IF_SHAPE_PROCESS},
                      .create = ShapeBeautifier::create});
    registry.addType(
        {.id = QZ_T_SHAPE_DOCUMENT, .interfaces = {QZ_IF_SHAPE_DOCUMENT}, .create = ShapeDocument::create});
    // Made by the slots only.
    registry.addType({.id = QZ_T_SHAPE_SEGMENT, .interfaces = {QZ_IF_SHAPE_SEGMENT}});
    registry.addType({.id = QZ_T_SHAPE_LABEL, .interfaces = {QZ_IF_SHAPE_LABEL}});
    // Answers the label interface like QZ_T_SHAPE_LABEL does, so slot 4100/0 reads a model's name
    // too.
    registry.addType({.id = QZ_T_SHAPE_MODEL, .interfaces = {QZ_IF_SHAPE_LABEL}});
    registry.addType({.id = QZ_T_SHAPE_LINE, .interfaces = {QZ_IF_SHAPE_LINE}});
    registry.addType({.id = QZ_T_SHAPE_DECORATED_LINE, .interfaces = {QZ_IF_SHAPE_DECORATED_LINE}});
    registry.addType({.id = QZ_T_SHAPE_ARC, .interfaces = {QZ_IF_SHAPE_ARC}});
    registry.addType({.id = QZ_T_SHAPE_DECORATED_ARC, .interfaces = {QZ_IF_SHAPE_DECORATED_ARC}});
    registry.addType({.id = QZ_T_SHAPE_RECOGNIZED, .interfaces = {QZ_IF_SHAPE_CANDIDATE}});
    registry.addType({.id = QZ_T_SHAPE_SCRATCH_OUT, .interfaces = {QZ_IF_SHAPE_SCRATCH_OUT}});
    // Erased and reject have no interface: the type id is all they tell.
    registry.addType({.id = QZ_T_SHAPE_ERASED});
    registry.addType({.id = QZ_T_SHAPE_REJECT});

    // Four-byte floats starting at 0.5, the same default ShapeRules gives its two sensitivities.
    for (qzPropertyId id :
         {QZ_PROP_SHAPE_REJECT_SENSITIVITY, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, QZ_PROP_SHAPE_ALIGNMENT_STRENGTH,
          QZ_PROP_SHAPE_CONGRUENCE_STRENGTH, QZ_PROP_SHAPE_CONNECTION_STRENGTH})
        registry.addProperty({.id = id, .size = 4, .defaultValue = propertyBytes(0.5f)});

    registry.addAnswerKind("shape", parseShapeAnswer);
    registerShapeTables(registry);
}

} // namespace qzengine
