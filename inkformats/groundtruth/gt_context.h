// The run-time context of the ground-truth library: the caller's service
// tables through which every operation allocates, reports errors and reaches
// text services. The library only calls these tables; gt_icu_context.h holds
// the implementation the project ships.
#pragma once

#include <cstddef>
#include <cstdint>

struct GtContext;
struct GtClass;    // a class of the text service, made by the context
struct GtObject;   // an object of such a class (texts, member references)
struct GtEncoding; // owned by the context, valid while it lives
struct GtValue;    // a parsed structured value

// Error code reported when a point or a copy needs a current stroke.
inline constexpr int32_t gtErrorNoCurrentStroke = 0x2000000;

// Class identifiers understood by the context's object services.
inline constexpr int32_t gtClassUnicodeText = 34;
inline constexpr int32_t gtClassMemberReference = 3000;

// Form number of Unicode normalization form C for the text class's normalize.
inline constexpr int32_t gtNormalFormC = 1;

struct GtMemoryServices {
    void* (*allocate)(GtContext* context, size_t elementSize, size_t count);
    void (*release)(GtContext* context, void* pointer);
    // A null pointer in gives a fresh block; on failure the old block stays.
    void* (*reallocate)(GtContext* context, void* pointer, size_t elementSize, size_t count);
    void* (*allocateZeroed)(GtContext* context, size_t elementSize, size_t count);
    void (*reportError)(GtContext* context, int32_t code);
};

struct GtObjectServices {
    GtClass* (*classOf)(GtContext* context, int32_t classId);
    const void* (*classOperations)(GtContext* context, int32_t classId);
    GtObject* (*create)(GtContext* context, GtClass* objectClass);
    void (*releaseObject)(GtContext* context, GtObject* object);
    GtObject* (*wrap)(GtContext* context, GtClass* objectClass, const void* payload, size_t payloadSize);
};

// Encoded bytes handed to a text; capacity is at least length.
struct GtBytes {
    const char* bytes;
    size_t length;
    size_t capacity;
};

struct GtTextServices {
    void (*clear)(GtContext* context, GtObject* text);
    bool (*setBytes)(GtContext* context, GtObject* text, GtBytes bytes, GtEncoding* encoding);
};

struct GtEncodingServices {
    GtEncoding* (*encodingByName)(GtContext* context, const char* name);
};

// Lookups from a code point to a signed answer; the two index lookups answer
// -1 for a code point without an index.
struct GtCharacterProperties {
    int32_t (*classLookup)(GtContext* context, int32_t codePoint);
    int32_t (*propertyBits)(GtContext* context, int32_t codePoint);
    int32_t (*scriptLookup)(GtContext* context, int32_t codePoint);
    int32_t (*indexLookupA)(GtContext* context, int32_t codePoint);
    int32_t (*indexLookupB)(GtContext* context, int32_t codePoint);
};

enum GtValueKind : int32_t {
    gtValueKindOther = 0,
    gtValueKindText = 1,
    gtValueKindStructure = 2,
};

struct GtValueServices {
    GtValue* (*parseValue)(GtContext* context, const char* text, int32_t flags);
    GtValueKind (*kind)(GtContext* context, const GtValue* value);
    // The text of a text value (UTF-8, not terminated) and its length.
    const char* (*text)(GtContext* context, const GtValue* value, size_t* length);
    // A named member of a structured value, owned by that value, or null.
    GtValue* (*member)(GtContext* context, GtValue* value, const char* name);
    void (*releaseValue)(GtContext* context, GtValue* value);
};

struct GtContext {
    const GtMemoryServices* memory;
    const GtObjectServices* objects;
    const GtTextServices* text;
    const GtEncodingServices* encodings;
    const GtCharacterProperties* properties;
    const GtValueServices* values;
    void* state; // the implementation's own data
};

// A position in a text object: the byte offset into its UTF-8 bytes first,
// then the number of code points before it.
struct GtTextPosition {
    uint64_t byteOffset;
    uint64_t index;
};

// Operations of the Unicode text class (gtClassUnicodeText).
struct GtTextClassOperations {
    // A new text in the given normal form, or null.
    GtObject* (*normalize)(GtContext* context, GtObject* text, int32_t form);
    // Characters as a writer forms them.
    int64_t (*characterCount)(GtContext* context, GtObject* text);
    void (*begin)(GtContext* context, GtObject* text, GtTextPosition* position);
    // Decodes the code point at position and advances; -1 at the end.
    int32_t (*next)(GtContext* context, GtObject* text, GtTextPosition* position);
    // Replaces [begin, end) by count code points (0 deletes). On success begin
    // stays at the start of the replacement and end moves past it.
    bool (*replace)(GtContext* context, GtObject* text, GtTextPosition* begin, GtTextPosition* end,
                    const int32_t* codePoints, uint32_t count);
    const char* (*bytes)(GtContext* context, GtObject* text);
    uint64_t (*byteLength)(GtContext* context, GtObject* text);
};

// Payload of a member reference (gtClassMemberReference): a member of a
// structured value by name. The owner must outlive the reference.
struct GtMemberReference {
    GtValue* owner;
    const char* name;
};

struct GtMemberClassOperations {
    // The referenced member, owned by the owner value, or null.
    GtValue* (*target)(GtContext* context, GtObject* reference);
};
