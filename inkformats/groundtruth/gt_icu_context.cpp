/*
 * Implements the library's service tables on top of ICU. One heap block holds the context, its two
 * object classes, the opened converters and the last error, and the context's state pointer leads
 * every callback that needs them back to that block. Encoded bytes pass through a named converter
 * into texts kept as UTF-8, which the text operations then normalize, walk and edit by byte
 * offset. The functions that build strings or objects turn exceptions into null or false, so the
 * callers need only check results.
 */
#include "gt_icu_context.h"

#include "gt_label.h"
#include "gt_memory.h"
#include "gt_value.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

struct GtClass {
    int32_t id;
};

// The class pointer leads into the context's state, so an object must not be used after its
// context is destroyed. The virtual destructor lets releaseObject delete the derived types through
// this base.
struct GtObject {
    const GtClass* objectClass;
    explicit GtObject(const GtClass* c) : objectClass(c) {}
    virtual ~GtObject() = default;
};

// Owns the converter. ucnv_close accepts null, so an entry that never received one can be
// destroyed.
struct GtEncoding {
    UConverter* converter = nullptr;
    ~GtEncoding() { ucnv_close(converter); }
};

namespace {

struct IcuText final : GtObject {
    using GtObject::GtObject;
    std::string utf8;
};

// Keeps its own copy of the name but only borrows the owner, which has to outlive it.
struct MemberReference final : GtObject {
    using GtObject::GtObject;
    GtValue* owner = nullptr;
    std::string name;
};

// The context is a field of the block its state pointer refers to, so this struct must stay where
// it was allocated. The converters are stateful and shared by all users of the context, which
// therefore cannot decode from two threads at once.
struct IcuState {
    GtContext context{};
    GtClass textClass{gtClassUnicodeText};
    GtClass memberClass{gtClassMemberReference};
    std::map<std::string, std::unique_ptr<GtEncoding>> encodings;
    int32_t lastError = 0;
};

IcuState* stateOf(GtContext* context)
{
    return static_cast<IcuState*>(context->state);
}

// The class id is what makes the downcast valid. Null and objects of another class give null,
// which each text operation turns into its own failure answer.
IcuText* asText(GtObject* object)
{
    return object && object->objectClass->id == gtClassUnicodeText ? static_cast<IcuText*>(object) : nullptr;
}

// Memory.

void* allocate(GtContext*, size_t elementSize, size_t count)
{
    return gtMemAllocate(elementSize, count);
}

void release(GtContext*, void* pointer)
{
    std::free(pointer);
}

void* reallocate(GtContext*, void* pointer, size_t elementSize, size_t count)
{
    return gtMemReallocate(pointer, elementSize, count);
}

void* allocateZeroed(GtContext*, size_t elementSize, size_t count)
{
    size_t bytes = 0;
    if (!gtMemByteCount(elementSize, count, &bytes))
        return nullptr;
    // calloc may answer null for zero bytes, so an empty request takes one byte and null keeps
    // meaning failure.
    return std::calloc(bytes ? bytes : 1, 1);
}

void reportError(GtContext* context, int32_t code)
{
    // Keeps just the latest code; an earlier one is overwritten.
    stateOf(context)->lastError = code;
}

// Objects.

GtClass* classOf(GtContext* context, int32_t classId)
{
    IcuState* state = stateOf(context);
    if (classId == gtClassUnicodeText)
        return &state->textClass;
    if (classId == gtClassMemberReference)
        return &state->memberClass;
    return nullptr;
}

const void* classOperations(GtContext* context, int32_t classId);

// Makes empty texts only. A member reference needs its owner and name from the start and so comes
// from wrap.
GtObject* create(GtContext*, GtClass* objectClass)
{
    if (!objectClass || objectClass->id != gtClassUnicodeText)
        return nullptr;
    return new (std::nothrow) IcuText(objectClass);
}

void releaseObject(GtContext*, GtObject* object)
{
    delete object;
}

// The payload must be exactly a GtMemberReference, checked by size because it arrives untyped. It
// is read during the call and not kept; a null name becomes the empty name.
GtObject* wrap(GtContext*, GtClass* objectClass, const void* payload, size_t payloadSize)
{
    if (!objectClass || objectClass->id != gtClassMemberReference || !payload ||
        payloadSize != sizeof(GtMemberReference))
        return nullptr;
    const auto* reference = static_cast<const GtMemberReference*>(payload);
    try {
        auto object = std::make_unique<MemberReference>(objectClass);
        object->owner = reference->owner;
        object->name = reference->name ? reference->name : "";
        return object.release();
    } catch (...) {
        return nullptr;
    }
}

// Texts.

void clearText(GtContext*, GtObject* object)
{
    if (IcuText* text = asText(object))
        text->utf8.clear();
}

bool setBytes(GtContext*, GtObject* object, GtBytes bytes, GtEncoding* encoding)
{
    IcuText* text = asText(object);
    // ICU takes lengths as int32_t, so longer input is refused before the cast. Null bytes are
    // accepted only with length 0.
    if (!text || !encoding || bytes.length > INT32_MAX || (bytes.length > 0 && !bytes.bytes))
        return false;
    try {
        UErrorCode status = U_ZERO_ERROR;
        // The converter is cached and reused, so whatever state an earlier conversion left must
        // not leak into this one.
        ucnv_resetToUnicode(encoding->converter);
        icu::UnicodeString decoded(bytes.bytes ? bytes.bytes : "", static_cast<int32_t>(bytes.length),
                                   encoding->converter, status);
        if (U_FAILURE(status) || decoded.isBogus())
            return false;
        // The text is replaced only after the whole conversion succeeded; on failure it keeps its
        // old content.
        std::string utf8;
        decoded.toUTF8String(utf8);
        text->utf8 = std::move(utf8);
        return true;
    } catch (...) {
        return false;
    }
}

GtEncoding* encodingByName(GtContext* context, const char* name)
{
    // Names come from files, and ICU looks a name up as a file below ICU_DATA
    // when that is set: a separator could lead it anywhere.
    if (!name || !*name || std::strpbrk(name, "/\\"))
        return nullptr;
    try {
        IcuState* state = stateOf(context);
        // The key is the spelling as given, so two aliases of one encoding get separate
        // converters. Names that fail to open are not remembered and are tried again on the next
        // call.
        auto found = state->encodings.find(name);
        if (found != state->encodings.end())
            return found->second.get();
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name, &status);
        if (U_FAILURE(status) || !converter) {
            ucnv_close(converter);
            return nullptr;
        }
        auto encoding = std::make_unique<GtEncoding>();
        // From here the entry owns the converter, and the failure return below closes it.
        encoding->converter = converter;
        // Bytes that are not text in the encoding make setBytes fail.
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status))
            return nullptr;
        // Taken before the move, which leaves encoding null. The map keeps ownership, so callers
        // must not free the handle.
        GtEncoding* handle = encoding.get();
        state->encodings.emplace(name, std::move(encoding));
        return handle;
    } catch (...) {
        return nullptr;
    }
}

// Leaves the source as it is and returns a new text that the caller releases. The letter e
// followed by U+0301, bytes 65 CC 81, comes out as U+00E9, bytes C3 A9.
GtObject* normalize(GtContext* context, GtObject* object, int32_t form)
{
    IcuText* text = asText(object);
    if (!text || form != gtNormalFormC)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || text->utf8.size() > INT32_MAX)
        return nullptr;
    try {
        auto result = std::make_unique<IcuText>(&stateOf(context)->textClass);
        icu::StringByteSink<std::string> sink(&result->utf8);
        nfc->normalizeUTF8(0, icu::StringPiece(text->utf8.data(), static_cast<int32_t>(text->utf8.size())), sink,
                           nullptr, status);
        if (U_FAILURE(status))
            return nullptr;
        return result.release();
    } catch (...) {
        return nullptr;
    }
}

int64_t characterCount(GtContext* context, GtObject* object)
{
    GtClusterIterator it;
    if (!asText(object) || !gtClusterIterInit(context, &it, object))
        return 0;
    int64_t count = 0;
    // The first answer that is not positive ends the count.
    while (gtClusterNext(context, &it) > 0)
        ++count;
    return count;
}

void begin(GtContext*, GtObject*, GtTextPosition* position)
{
    *position = GtTextPosition{0, 0};
}

// At offset 0 of the bytes C3 A9 this returns 0xE9 and leaves byteOffset 2 and index 1. At the end
// the position does not move, so repeated calls keep answering -1.
int32_t next(GtContext*, GtObject* object, GtTextPosition* position)
{
    IcuText* text = asText(object);
    if (!text || position->byteOffset >= text->utf8.size())
        return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->utf8.data());
    const int64_t length = static_cast<int64_t>(text->utf8.size());
    int64_t offset = static_cast<int64_t>(position->byteOffset);
    UChar32 c;
    U8_NEXT(bytes, offset, length, c);
    position->byteOffset = static_cast<uint64_t>(offset);
    ++position->index;
    // U8_NEXT reports malformed bytes as a negative value, which callers would take for the end of
    // the text. The replacement character stands in, and the offset has already moved past the bad
    // bytes.
    return c < 0 ? 0xFFFD : c;
}

// Replacing b in "abc", from {1, 1} to {2, 2}, by 0xE9 yields the bytes 61 C3 A9 63 and moves to
// to {3, 2}. Equal positions insert. Other positions held behind the edited range no longer fit
// afterwards.
bool replace(GtContext*, GtObject* object, GtTextPosition* from, GtTextPosition* to, const int32_t* codePoints,
             uint32_t count)
{
    IcuText* text = asText(object);
    if (!text || !from || !to || from->byteOffset > to->byteOffset || to->byteOffset > text->utf8.size() ||
        (count > 0 && !codePoints))
        return false;
    try {
        // Everything is encoded before the text is touched, so a bad code point in the middle of
        // the list changes nothing.
        std::string encoded;
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t c = codePoints[k];
            // U8_APPEND_UNSAFE does no checking of its own, so values that have no UTF-8 form must
            // be stopped here.
            if (c < 0 || c > 0x10FFFF || U_IS_SURROGATE(c))
                return false;
            uint8_t buffer[U8_MAX_LENGTH];
            int32_t n = 0;
            U8_APPEND_UNSAFE(buffer, n, c);
            encoded.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        }
        text->utf8.replace(from->byteOffset, to->byteOffset - from->byteOffset, encoded);
        to->byteOffset = from->byteOffset + encoded.size();
        to->index = from->index + count;
        return true;
    } catch (...) {
        return false;
    }
}

// The pointer holds until the text is next changed or released. A text can contain zero bytes, so
// its extent comes from byteLength.
const char* bytes(GtContext*, GtObject* object)
{
    IcuText* text = asText(object);
    return text ? text->utf8.c_str() : nullptr;
}

uint64_t byteLength(GtContext*, GtObject* object)
{
    IcuText* text = asText(object);
    return text ? text->utf8.size() : 0;
}

// Member references.

GtValue* memberTarget(GtContext* context, GtObject* object)
{
    if (!object || object->objectClass->id != gtClassMemberReference)
        return nullptr;
    auto* reference = static_cast<MemberReference*>(object);
    // The member is looked up afresh on each call and remains the owner's property.
    return reference->owner ? gtValueMember(context, reference->owner, reference->name.c_str()) : nullptr;
}

const GtTextClassOperations textOperations = {normalize, characterCount, begin, next, replace, bytes, byteLength};
const GtMemberClassOperations memberOperations = {memberTarget};

const void* classOperations(GtContext*, int32_t classId)
{
    if (classId == gtClassUnicodeText)
        return &textOperations;
    if (classId == gtClassMemberReference)
        return &memberOperations;
    return nullptr;
}

// Character properties.

bool isCodePoint(int32_t c)
{
    return c >= 0 && c <= 0x10FFFF;
}

int32_t classLookup(GtContext*, int32_t c)
{
    // Canonical combining class: 230 for U+0301, 0 for base letters and for values outside the
    // code point range.
    return isCodePoint(c) ? u_getCombiningClass(c) : 0;
}

// Maps the grapheme cluster break property to a single bit; U+AC00, for instance, gives
// gtBitHangulLV. Extending marks, spacing marks and the zero width joiner share gtBitExtend, while
// classes not listed, such as Prepend and Regional_Indicator, give 0.
int32_t propertyBits(GtContext*, int32_t c)
{
    if (!isCodePoint(c))
        return 0;
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_CR: return gtBitCarriageReturn;
    case U_GCB_LF: return gtBitLineFeed;
    case U_GCB_CONTROL: return gtBitControl;
    case U_GCB_EXTEND:
    case U_GCB_SPACING_MARK:
    case U_GCB_ZWJ: return gtBitExtend;
    case U_GCB_L: return gtBitHangulL;
    case U_GCB_V: return gtBitHangulV;
    case U_GCB_T: return gtBitHangulT;
    case U_GCB_LV: return gtBitHangulLV;
    case U_GCB_LVT: return gtBitHangulLVT;
    default: return 0;
    }
}

int32_t scriptLookup(GtContext*, int32_t c)
{
    if (!isCodePoint(c))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // The status needs no check, since a failed lookup gives a script outside the three cases and
    // ends as 0.
    switch (uscript_getScript(c, &status)) {
    case USCRIPT_DEVANAGARI: return gtScriptDevanagari;
    case USCRIPT_BENGALI: return gtScriptBengali;
    case USCRIPT_TELUGU: return gtScriptTelugu;
    default: return 0;
    }
}

// The code point serves as its own index, so a space gives 32. Which ones count as unassigned
// depends on the Unicode data of the ICU in use.
int32_t indexLookupA(GtContext*, int32_t c)
{
    if (!isCodePoint(c))
        return -1;
    switch (u_charType(c)) {
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_CONTROL_CHAR: return -1;
    default: return c;
    }
}

// Letters only: A gives 65, while the digit 1 gives -1.
int32_t indexLookupB(GtContext*, int32_t c)
{
    return isCodePoint(c) && u_isalpha(c) ? c : -1;
}

const GtMemoryServices memoryServices = {allocate, release, reallocate, allocateZeroed, reportError};
const GtObjectServices objectServices = {classOf, classOperations, create, releaseObject, wrap};
const GtTextServices textServices = {clearText, setBytes};
const GtEncodingServices encodingServices = {encodingByName};
// The five lookups share one signature, so the compiler would accept them in a wrong order; they
// must follow the fields of GtCharacterProperties.
const GtCharacterProperties characterProperties = {classLookup, propertyBits, scriptLookup, indexLookupA,
                                                   indexLookupB};
const GtValueServices valueServices = {gtValueParse, gtValueKind, gtValueText, gtValueMember, gtValueRelease};

} // namespace

GtContext* gtIcuContextCreate()
{
    auto* state = new (std::nothrow) IcuState;
    if (!state)
        return nullptr;
    // The tables are constant and common to all contexts; only state differs. It points back to
    // the block that contains this context.
    state->context = GtContext{&memoryServices, &objectServices, &textServices, &encodingServices,
                               &characterProperties, &valueServices, state};
    return &state->context;
}

// Deletes the enclosing block and with it the cached converters, so encoding handles and class
// pointers obtained from this context end here. Null is accepted.
void gtIcuContextDestroy(GtContext* context)
{
    if (context)
        delete stateOf(context);
}

// Reading does not reset the code, so it may stem from an operation before the latest one; 0 means
// nothing was reported unless 0 itself was.
int32_t gtIcuContextLastError(const GtContext* context)
{
    return static_cast<const IcuState*>(context->state)->lastError;
}
