// Resource files through qzLoadObject, qzStoreObject and qzCloneObject, the
// read and write callbacks, files (only regular ones, never more than the
// read limit), and a store that fails without harm to the file it replaces.
#include "engine/engine_fixture.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

using qztest::EngineTest;

namespace {

// Gives the bytes unchanged. A file that cannot be opened gives an empty string without a report,
// so callers compare the contents with something that is not empty.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The helpers turn paths into the engine's text arguments and build an ink of one stroke. Loading,
// refusal and cloning are tried mostly on qzres documents, storing to files on Trakson ink.
class ResourceTest : public EngineTest {
protected:
    qzObject loadFile(const std::filesystem::path& path, const char* contentType = nullptr) const
    {
        // The string has to be named: the qzText made from it is a pointer with a length and needs
        // the characters until the load returns.
        const std::string name = path.string();
        const qzText text = qztest::engineText(name);
        const qzText type = qztest::zeroTerminated(contentType ? contentType : "");
        // Without a content type the argument is null and not an empty text; the type built above
        // is then left unused.
        return api.LoadObjectFromFile(engine, 0, &text, contentType ? &type : nullptr);
    }
    // On false the reason is still in error(), as nothing else is called on the engine here.
    bool storeFile(qzObject object, const std::filesystem::path& path) const
    {
        const std::string name = path.string();
        const qzText text = qztest::engineText(name);
        return api.StoreObjectToFile(engine, object, 0, &text, nullptr) == 1;
    }
    // Takes x, y pairs, so the list must have an even length: {1, 2, 3, 4} gives the points (1, 2)
    // and (3, 4). The caller releases the ink that is returned.
    qzObject newInk(std::initializer_list<float> xy) const
    {
        const qzChannelParams params{0, qztest::zeroTerminated(R"({"channels":[{"name":"X"},{"name":"Y"}]})")};
        qzObject builder = api.CreateObjectEx(engine, QZ_T_TRAK_STROKE_BUILDER, &params, sizeof params);
        const auto& builders = table<qzTraksonBuilderTable>(QZ_IF_TRAK_STROKE_BUILDER);
        for (auto p = xy.begin(); p != xy.end(); p += 2)
            builders.addPoint(engine, builder, "FF", double{p[0]}, double{p[1]});
        qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
        qzObject stroke = builders.makeStroke(engine, builder);
        table<qzTraksonInkTable>(QZ_IF_TRAK_INK).appendStroke(engine, ink, stroke);
        // The ink keeps the stroke, and the stroke does not need the builder, so both can go
        // before the ink is used.
        release(stroke);
        release(builder);
        return ink;
    }
};

TEST_F(ResourceTest, EveryResourceTypeLoadsByNameOrNumber)
{
    // A type in the file is either a quoted name or a bare number, so the quotes belong to the
    // table's texts. The vocabulary can be reached both ways and gives the same id.
    const std::pair<std::string, qzTypeId> types[] = {
        {R"("text")", QZ_T_TEXT_RESOURCE},         {R"("text-312")", 312},
        {R"("text-318")", 318},                    {R"("text-319")", 319},
        {R"("shape")", QZ_T_SHAPE_RESOURCE},       {R"("analyzer")", QZ_T_ANALYZER_RESOURCE},
        {R"("math")", QZ_T_MATH_RESOURCE},         {R"("music")", QZ_T_MUSIC_RESOURCE},
        {R"("inksearch")", QZ_T_INKSEARCH_RESOURCE}, {R"("vocabulary")", QZ_T_VOCABULARY},
        {"308", 308},                              {"4001", 4001},
        {"2147352707", QZ_T_VOCABULARY},
    };
    for (const auto& [type, id] : types) {
        // Handed out one byte at a time: the reading loop must piece it together.
        qzObject resource = load(R"({"qzres": 1, "type": )" + type + "}", 1);
        ASSERT_NE(resource, nullptr) << type << " " << std::hex << error();
        EXPECT_EQ(api.GetType(engine, resource), id) << type;
        release(resource);
    }
}

TEST_F(ResourceTest, StoreWritesTheDocumentBackAndCloneCopiesIt)
{
    const std::string document = R"({"qzres": 1, "type": "text", "name": "en", "words": ["hello", "wörld"],
        "models": ["line"], "runError": "MISSING_ALPHABET_KNOWLEDGE", "note": {"kept": [1, 2.5, null]}})";
    qzObject resource = load(document);
    ASSERT_NE(resource, nullptr) << std::hex << error();
    const std::string stored = store(resource);
    // The parsed values are compared because spacing and the order of members may differ from the
    // original. The "note" member means nothing to the type, and it has to come back all the same.
    EXPECT_EQ(nlohmann::json::parse(stored), nlohmann::json::parse(document));

    qzObject copy = api.CloneObject(engine, resource);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(api.IsSame(engine, copy, resource), 0);
    // The original goes before the copy is used, so the copy cannot lean on anything the original
    // held.
    release(resource);
    EXPECT_EQ(api.GetType(engine, copy), QZ_T_TEXT_RESOURCE);
    // Here the texts are compared and not the parsed values: original and copy have to be written
    // in the same way, byte for byte.
    EXPECT_EQ(store(copy), stored);
    qzObject reloaded = load(stored);
    EXPECT_NE(reloaded, nullptr);
    release(reloaded);
    release(copy);
}

TEST_F(ResourceTest, DocumentsThatAreRefusedAndWhy)
{
    // These 63 lists go inside one more list and the outer object, 65 levels in all. The test of
    // the limits uses 62 and so reaches 64, which is accepted.
    const std::string deep = std::string(63, '[') + std::string(63, ']');
    std::string manyWords = "[";
    // 100 000 words are too many because the list, the other members and the outer object count as
    // values too.
    for (int i = 0; i < 100000; ++i)
        manyWords += i ? ",\"w\"" : "\"w\"";
    manyWords += "]";
    // A document that is no JSON object with the "qzres" marker is an unsupported serialization;
    // one that has the marker but wrong contents is an invalid configuration. Text that breaks off
    // and another version number have codes of their own. In the UTF-8 row, byte C3 announces a
    // second byte that 28 cannot be. The run error 4294967296 is 2^32: cut to 32 bits it would
    // turn into 0, so its width has to be checked before it is narrowed.
    const struct {
        const char* what;
        std::string document;
        qzErrorCode code;
    } cases[] = {
        {"empty", "", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"blank", " \n ", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"not JSON", "QZRES 1 308\nhello\n", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"not an object", R"([{"qzres": 1}])", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"no marker", R"({"type": "text"})", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"trailing bytes", R"({"qzres": 1, "type": "text"} x)", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"bad UTF-8", "{\"qzres\": 1, \"type\": \"text\", \"name\": \"\xC3\x28\"}", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"cut short", R"({"qzres": 1, "type": "te)", QZ_E_PREMATURE_END_OF_DATA},
        {"cut after a member", R"({"qzres": 1,)", QZ_E_PREMATURE_END_OF_DATA},
        {"another version", R"({"qzres": 2, "type": "text"})", QZ_E_INVALID_VERSION},
        {"version as text", R"({"qzres": "1", "type": "text"})", QZ_E_INVALID_CONFIGURATION},
        {"no type", R"({"qzres": 1})", QZ_E_INVALID_CONFIGURATION},
        {"unknown type name", R"({"qzres": 1, "type": "lexicon"})", QZ_E_INVALID_CONFIGURATION},
        {"type that is no resource", R"({"qzres": 1, "type": 3104})", QZ_E_INVALID_CONFIGURATION},
        {"negative type", R"({"qzres": 1, "type": -308})", QZ_E_INVALID_CONFIGURATION},
        {"name not a text", R"({"qzres": 1, "type": "text", "name": 5})", QZ_E_INVALID_CONFIGURATION},
        {"name of 56 bytes", R"({"qzres": 1, "type": "text", "name": ")" + std::string(56, 'n') + "\"}",
         QZ_E_INVALID_CONFIGURATION},
        {"words not a list", R"({"qzres": 1, "type": "text", "words": "hello"})", QZ_E_INVALID_CONFIGURATION},
        {"a word not a text", R"({"qzres": 1, "type": "text", "words": ["a", 1]})", QZ_E_INVALID_CONFIGURATION},
        {"models not texts", R"({"qzres": 1, "type": "shape", "models": [{}]})", QZ_E_INVALID_CONFIGURATION},
        {"a text above 64 KiB", R"({"qzres": 1, "type": "text", "words": [")" + std::string(65537, 'w') + "\"]}",
         QZ_E_INVALID_CONFIGURATION},
        {"answer not an object", R"({"qzres": 1, "type": "text", "answer": []})", QZ_E_INVALID_CONFIGURATION},
        {"answer without kind", R"({"qzres": 1, "type": "text", "answer": {}})", QZ_E_INVALID_CONFIGURATION},
        {"answer of an unknown kind", R"({"qzres": 1, "type": "text", "answer": {"kind": "poetry"}})",
         QZ_E_INVALID_CONFIGURATION},
        {"run error unnamed", R"({"qzres": 1, "type": "text", "runError": "BROKEN"})", QZ_E_INVALID_CONFIGURATION},
        {"run error of no error", R"({"qzres": 1, "type": "text", "runError": 0})", QZ_E_INVALID_CONFIGURATION},
        {"run error too wide", R"({"qzres": 1, "type": "text", "runError": 4294967296})", QZ_E_INVALID_CONFIGURATION},
        {"65 levels deep", R"({"qzres": 1, "type": "text", "x": [)" + deep + "]}", QZ_E_INVALID_CONFIGURATION},
        {"100 001 values", R"({"qzres": 1, "type": "text", "words": )" + manyWords + "}", QZ_E_INVALID_CONFIGURATION},
    };
    // Several rows lie just past a limit that the next test meets exactly: a name of 56 bytes
    // against 55, and a text of 65 537 bytes against 65 536.
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.document), nullptr) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
}

TEST_F(ResourceTest, DocumentsJustWithinTheLimits)
{
    // 62 lists, the list around them and the outer object make 64 levels, the deepest that is
    // accepted.
    const std::string deep = std::string(62, '[') + std::string(62, ']');
    std::string words = "[";
    // 99 996 words, the list that holds them, the values of "qzres" and "type" and the outer
    // object come to exactly 100 000 values.
    for (int i = 0; i < 99996; ++i)
        words += i ? ",\"w\"" : "\"w\"";
    words += "]";
    // The last two cases give the run error as a number instead of a name; a negative one is
    // allowed, while 0 is refused in the test above. A version written 1.0 counts as 1.
    const std::string cases[] = {
        R"({"qzres": 1, "type": "text", "x": [)" + deep + "]}",
        R"({"qzres": 1, "type": "text", "words": )" + words + "}",
        R"({"qzres": 1, "type": "text", "name": ")" + std::string(55, 'n') + "\"}",
        R"({"qzres": 1, "type": "text", "words": [")" + std::string(65536, 'w') + "\"]}",
        R"({"qzres": 1.0, "type": "text", "runError": 50462720})",
        R"({"qzres": 1, "type": "text", "runError": -1})",
    };
    for (const std::string& c : cases) {
        qzObject resource = load(c);
        // The document is cut to 60 characters in the message, because the one with the word list
        // is about 400 000 characters long.
        EXPECT_NE(resource, nullptr) << c.substr(0, 60) << " " << std::hex << error();
        // A refused case does not end the test, so the remaining ones are still tried and null
        // must not reach release.
        if (resource)
            release(resource);
    }
}

TEST_F(ResourceTest, ReadCallbacksThatMisbehave)
{
    EXPECT_EQ(api.LoadObject(engine, nullptr, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_CALLBACK);

    // Claims more bytes than the engine asked for.
    const auto boasting = [](void*, size_t size, void*) -> size_t { return size + 1; };
    // A count above the size asked for cannot be true of the buffer, so the load fails instead of
    // taking the surplus as read.
    EXPECT_EQ(api.LoadObject(engine, boasting, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);

    // A stream that never ends stops at the read limit.
    size_t delivered = 0;
    const auto endless = [](void* buffer, size_t size, void* user) -> size_t {
        // Blanks are valid JSON white space, so nothing in the content itself gives a reason to
        // stop before the limit.
        std::memset(buffer, ' ', size);
        *static_cast<size_t*>(user) += size;
        return size;
    };
    EXPECT_EQ(api.LoadObject(engine, endless, &delivered), nullptr);
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
    // The limit is 64 MiB, 67 108 864 bytes. One byte more is taken, because that byte is what
    // tells a stream over the limit from one that ends exactly on it.
    EXPECT_EQ(delivered, 64u * 1024 * 1024 + 1);
}

TEST_F(ResourceTest, WriteCallbacksThatMisbehaveAndObjectsWithoutAFormat)
{
    qzObject resource = load(R"({"qzres": 1, "type": "shape", "models": ["line", "arc"]})");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(api.StoreObject(engine, resource, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_CALLBACK);
    // The plus turns a lambda into a plain function pointer; without it the three would have
    // different types and could not share one list. Whether the callback reports too few bytes,
    // too many or none, the store fails in the same way.
    for (auto write : {+[](const void*, size_t size, void*) -> size_t { return size - 1; },
                       +[](const void*, size_t size, void*) -> size_t { return size + 1; },
                       +[](const void*, size_t, void*) -> size_t { return 0; }}) {
        EXPECT_EQ(api.StoreObject(engine, resource, write, nullptr), 0);
        EXPECT_EQ(error(), QZ_E_IO_FAILURE);
    }

    const qzCharsetName utf8{"UTF-8"};
    qzObject charset = api.CreateObjectEx(engine, QZ_T_CHARSET, &utf8, sizeof utf8);
    qztest::MemoryWriter writer;
    EXPECT_EQ(api.StoreObject(engine, charset, qztest::MemoryWriter::write, &writer), 0);
    EXPECT_EQ(error(), QZ_E_UNSUPPORTED_SERIALIZATION);
    // The refusal comes before the first write, so the receiver is not left with part of a
    // document.
    EXPECT_TRUE(writer.bytes.empty());
    EXPECT_EQ(api.CloneObject(engine, charset), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_OPERATION);
    // An ink can be stored, yet it is refused for cloning with the same code as the charset.
    // Having a file format is not enough to be cloned.
    qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
    EXPECT_EQ(api.CloneObject(engine, ink), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_OPERATION);
    for (qzObject o : {resource, charset, ink})
        release(o);
}

TEST_F(ResourceTest, ACallbackMayReleaseWhatIsBeingStored)
{
    qzObject resource = load(R"({"qzres": 1, "type": "text"})");
    struct Context {
        const qztest::EngineApi* api;
        qzEngine engine;
        qzObject resource;
        std::string bytes;
    } context{&api, engine, resource, {}};
    const auto releasing = [](const void* data, size_t size, void* user) -> size_t {
        auto* c = static_cast<Context*>(user);
        // The callback may be called more than once for one store. The exchange leaves null
        // behind, so the release happens on the first call and is not repeated.
        if (c->resource != nullptr)
            c->api->ReleaseObject(c->engine, std::exchange(c->resource, nullptr));
        c->bytes.append(static_cast<const char*>(data), size);
        return size;
    };
    // The test's only reference goes during the first write. The document still arrives whole, so
    // the engine has to hold the resource itself until the store is done.
    EXPECT_EQ(api.StoreObject(engine, resource, releasing, &context), 1);
    EXPECT_EQ(nlohmann::json::parse(context.bytes)["type"], "text");
}

// A caller may destroy the engine from inside its own read or write
// callback: the call fails, its error kept where no engine is, and nothing
// of the engine is touched after the callback returns.
TEST_F(ResourceTest, ACallbackMayDestroyTheEngine)
{
    struct Context {
        const qztest::EngineApi* api;
        qzEngine engine;
        qztest::MemoryReader reader;
        // Swaps the pointer for null before destroying, so a second call of the callback does not
        // destroy the same engine again.
        void destroy()
        {
            if (engine != nullptr)
                api->DestroyEngine(std::exchange(engine, nullptr));
        }
    };
    const std::string document = R"({"qzres": 1, "type": "text"})";

    qzObject resource = load(document);
    Context storing{&api, engine, {}};
    const auto writer = [](const void*, size_t size, void* user) -> size_t {
        static_cast<Context*>(user)->destroy();
        return size;
    };
    // The callback reports its bytes as written, yet the store gives 0, because the engine it ran
    // on no longer exists.
    EXPECT_EQ(api.StoreObject(engine, resource, writer, &storing), 0);
    EXPECT_EQ(api.GetError(nullptr), QZ_E_NO_SUCH_ENGINE);

    // The first engine is gone, so the load needs a new one. It goes into the fixture's own
    // member, which must not be left pointing at a destroyed engine.
    engine = api.CreateEngine(QZ_API_VERSION);
    ASSERT_NE(engine, nullptr);
    Context loading{&api, engine, qztest::MemoryReader{document, 4}};
    const auto reader = [](void* buffer, size_t size, void* user) -> size_t {
        auto& c = *static_cast<Context*>(user);
        c.destroy();
        // Bytes are still delivered after the engine is gone, so the read itself succeeds and the
        // load has to notice the missing engine on its own.
        return qztest::MemoryReader::read(buffer, size, &c.reader);
    };
    EXPECT_EQ(api.LoadObject(engine, reader, &loading), nullptr);
    EXPECT_EQ(api.GetError(nullptr), QZ_E_NO_SUCH_ENGINE);
    // Both engines are gone: the fixture has none left to destroy.
    engine = nullptr;
}

TEST_F(ResourceTest, FilesAreReadByPathWithOrWithoutItsLength)
{
    qztest::TempFolder folder;
    folder.write("shape.res", R"({"qzres": 1, "type": "shape"})");
    const std::string path = (folder.path() / "shape.res").string();
    // Here the path is followed directly by other characters and not by a zero, so the engine has
    // to stop at the given length; reading on to the zero would look for a file that does not
    // exist.
    const std::string padded = path + "trailing bytes that are not part of it";
    for (const qzText text : {qztest::zeroTerminated(path.c_str()), qzText{padded.data(), path.size()}}) {
        qzObject resource = api.LoadObjectFromFile(engine, 0, &text, nullptr);
        ASSERT_NE(resource, nullptr) << std::hex << error();
        EXPECT_EQ(api.GetType(engine, resource), QZ_T_SHAPE_RESOURCE);
        release(resource);
    }
    // The same file is tried under both content types: the name that fits the contents loads it,
    // and the other known name is refused.
    qzObject named = loadFile(folder.path() / "shape.res", "qzres");
    EXPECT_NE(named, nullptr);
    release(named);
    EXPECT_EQ(loadFile(folder.path() / "shape.res", "trakson"), nullptr) << "a content type that does not fit";
    EXPECT_EQ(error(), QZ_E_UNSUPPORTED_SERIALIZATION);
}

TEST_F(ResourceTest, FileArgumentsAndFilesThatAreRefused)
{
    qztest::TempFolder folder;
    folder.write("shape.res", R"({"qzres": 1, "type": "shape"})");
    const std::string path = (folder.path() / "shape.res").string();
    const qzText good = qztest::zeroTerminated(path.c_str());
    // System calls end a path at its first zero, so this one would quietly open shape.res if the
    // engine passed it on. The zero is added as a counted string because a literal would be cut
    // there.
    const std::string withZero = path + std::string(1, '\0') + "x";
    const qzText embeddedZero{withZero.data(), withZero.size()};
    const qzText empty{"", 0};
    const qzText nothing{nullptr, 5};
    // This name is no content type at all, so it is an invalid argument. A known type that does
    // not fit the file gets an unsupported serialization instead.
    const qzText unknownType = qztest::zeroTerminated("json");

    EXPECT_EQ(api.LoadObjectFromFile(engine, 1, &good, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_OPTION);
    // The cast gives the bare null the same type as the other entries, without which the list's
    // type cannot be deduced.
    for (const qzText* bad : {static_cast<const qzText*>(nullptr), &embeddedZero, &empty, &nothing}) {
        EXPECT_EQ(api.LoadObjectFromFile(engine, 0, bad, nullptr), nullptr);
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    }
    EXPECT_EQ(api.LoadObjectFromFile(engine, 0, &good, &unknownType), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);

    EXPECT_EQ(loadFile(folder.path() / "missing.res"), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_FILE);
    // The system reports a path that goes through a plain file differently from a missing one; the
    // engine gives the same code for both.
    EXPECT_EQ(loadFile(folder.path() / "shape.res" / "below"), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_FILE);
    EXPECT_EQ(loadFile(folder.path()), nullptr) << "a folder";
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);

    // A FIFO without a writer would block an open for reading.
    const std::filesystem::path fifo = folder.path() / "fifo.res";
    // Only the owner's permission bits are set, so the refusal comes from the kind of file and not
    // from a lack of access.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(loadFile(fifo), nullptr);
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);

    // Sparse: the size alone says it is too long.
    const std::filesystem::path huge = folder.path() / "huge.res";
    std::ofstream(huge).close();
    // One byte over 64 MiB, the same bound that stopped the endless stream.
    std::filesystem::resize_file(huge, 64u * 1024 * 1024 + 1);
    EXPECT_EQ(loadFile(huge), nullptr);
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
}

TEST_F(ResourceTest, StoreReplacesTheFileKeepingItsModeAndLinks)
{
    qztest::TempFolder folder;
    const std::filesystem::path target = folder.path() / "ink.trak";
    folder.write("ink.trak", "old contents");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink(target, folder.path() / "link.trak");

    qzObject ink = newInk({1, 2, 3, 4});
    // The store goes through the link and not to the target by name, so both the link and the file
    // behind it can be checked.
    ASSERT_TRUE(storeFile(ink, folder.path() / "link.trak")) << std::hex << error();
    // Moving a finished file onto the link's own path would replace the link by a plain file and
    // leave the old contents in the target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.trak"));
    const std::string written = readFile(target);
    EXPECT_NE(written.find("\"strokes\""), std::string::npos) << written;
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // A newly made file gets its mode from the creating call and the umask, so 0640 has to be
    // carried over from the file being replaced.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // The two entries are the target and the link to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "no temporary file left";

    EXPECT_FALSE(storeFile(ink, folder.path())) << "a folder is no file";
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);
    // A missing folder is an I/O failure when storing, whereas a load from a path that does not
    // exist reports no such file.
    EXPECT_FALSE(storeFile(ink, folder.path() / "no such folder" / "ink.trak"));
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);
    const qzText badType = qztest::zeroTerminated("qzres");
    const std::string name = target.string();
    const qzText path = qztest::engineText(name);
    // "qzres" is a known content type but not the one an ink is stored as, so the code differs
    // from that of an unknown name.
    EXPECT_EQ(api.StoreObjectToFile(engine, ink, 0, &path, &badType), 0);
    EXPECT_EQ(error(), QZ_E_UNSUPPORTED_SERIALIZATION);
    EXPECT_EQ(api.StoreObjectToFile(engine, ink, 2, &path, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OPTION);
    EXPECT_EQ(readFile(target), written) << "refused stores leave the file alone";
    release(ink);
}

TEST_F(ResourceTest, AStoreThatFailsHalfwayLeavesTheOldFileWhole)
{
    qztest::TempFolder folder;
    const std::filesystem::path target = folder.path() / "ink.trak";
    // 10 000 bytes, more than the child below may write, so an overwrite in place would show as a
    // mixture of new text and old letters.
    const std::string old(10000, 'o');
    folder.write("ink.trak", old);
    std::vector<float> points;
    // 20 000 floats make 10 000 points, whose text is far longer than the 4 KiB allowed to the
    // child.
    for (int i = 0; i < 20000; ++i)
        points.push_back(static_cast<float>(i) + 0.125f);
    qzObject builder = nullptr;
    {
        const qzChannelParams params{0, qztest::zeroTerminated(R"({"channels":[{"name":"X"},{"name":"Y"}]})")};
        builder = api.CreateObjectEx(engine, QZ_T_TRAK_STROKE_BUILDER, &params, sizeof params);
    }
    const auto& builders = table<qzTraksonBuilderTable>(QZ_IF_TRAK_STROKE_BUILDER);
    for (size_t i = 0; i < points.size(); i += 2)
        builders.addPoint(engine, builder, "FF", double{points[i]}, double{points[i + 1]});
    qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
    qzObject stroke = builders.makeStroke(engine, builder);
    table<qzTraksonInkTable>(QZ_IF_TRAK_INK).appendStroke(engine, ink, stroke);

    // In a child whose files may not grow past 4 KiB, the write fails midway.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, since expectations recorded in its copy of the
    // test would not reach the parent. Leaving with _exit keeps it from running on into the rest
    // of the test and from flushing output buffers copied from the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error instead, and that is what the engine has to
        // handle. The limit holds for the child alone, so the parent can still store the whole ink
        // afterwards.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool stored = storeFile(ink, target);
        ::_exit(!stored && api.GetError(engine) == QZ_E_IO_FAILURE ? 0 : 1);
    }
    int status = 0;
    // The child has to be finished before the folder is looked at, or a temporary file still in
    // use could be counted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit status means nothing when a signal ended the child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the store did not fail as IO_FAILURE";
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";

    // Without the limit the same store succeeds.
    EXPECT_TRUE(storeFile(ink, target));
    // Confirms that the document is longer than 4 KiB, so the child did run into the limit partway
    // through writing it.
    EXPECT_GT(readFile(target).size(), 4096u);
    for (qzObject o : {builder, ink, stroke})
        release(o);
}

} // namespace
