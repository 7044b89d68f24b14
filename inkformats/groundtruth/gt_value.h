// Structured values of labels: a quoted string, or an object whose members
// are strings, numbers, objects, arrays, true, false or null (JSON syntax).
// Only a string or an object is a value at the top level, so that plain
// label texts such as digits stay texts.
#pragma once

#include "gt_context.h"

GtValue* gtValueParse(GtContext* context, const char* text, int32_t flags);
GtValueKind gtValueKind(GtContext* context, const GtValue* value);
const char* gtValueText(GtContext* context, const GtValue* value, size_t* length);
GtValue* gtValueMember(GtContext* context, GtValue* value, const char* name);
void gtValueRelease(GtContext* context, GtValue* value);
