/*
 * Builds the list of format readers and runs the ones that match an extension on a file or stream.
 * The constructor fills two parallel vectors, readers and modules, with plug-ins before built-in
 * readers, and that order decides who is tried first. A load picks candidates by extension and
 * passes each to readInto, which collects the result in a builder of its own and touches the
 * caller's document only on success. Loading reports failure as false and lets no exception out,
 * while construction may throw.
 */
#include "ink_loader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cwctype>
#include <fstream>
#include <locale>
#include <sstream>

#include "document_builder.h"
#include "plugin_library.h"
#include "inklib/wide_utf8.h"

namespace qz {

namespace {

// A function-local static is built on first use, so setTestReaders works regardless of the
// initialisation order of other globals.
std::vector<InkLoader::ReaderFactory>& testReaderFactories()
{
    static std::vector<InkLoader::ReaderFactory> factories;
    return factories;
}

// A reader's or plug-in's failure of any kind, thrown exceptions and
// exhausted memory included, is a refusal; nothing it sent survives it.
bool readInto(DocumentReader& reader, InkDocument& document, const std::wstring& name,
              std::istream& input, int red, int green, int blue)
{
    try {
        DocumentBuilder builder(red, green, blue);
        // Keeps number parsing independent of the global locale, which might expect a decimal
        // comma.
        input.imbue(std::locale::classic());
        if (!reader.read(builder, name, input))
            return false;
        // The swap comes only after the reader succeeded; the caller's former pages are then freed
        // with the builder.
        document.pages.swap(builder.document.pages);
        return true;
    } catch (...) {
        return false;
    }
}

// Plug-in code may throw here. Null then makes the reader match no extension instead of ending the
// search.
const wchar_t* extensionOf(DocumentReader& reader)
{
    try {
        return reader.getExtension();
    } catch (...) {
        return nullptr;
    }
}

void announcePlugin(IDRIPlugin& plugin)
{
    std::string text;
    if (const wchar_t* extension = extensionOf(plugin))
        wideToUtf8(extension, text);
    const std::string line = "Load format plugin: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// stat follows symbolic links, so a link to a regular file passes while folders and pipes are
// refused before they are opened.
bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads the rest of the stream into memory, so that readers may seek in it.
bool readAll(std::istream& input, std::string& bytes)
{
    char chunk[4096];
    while (input) {
        input.read(chunk, sizeof chunk);
        const auto count = static_cast<size_t>(input.gcount());
        // Subtracting keeps the test free of overflow, since bytes never grows beyond the limit.
        if (count > InkLoader::maxStreamBytes - bytes.size())
            return false;
        bytes.append(chunk, count);
    }
    // The last short read sets eofbit and failbit, which is the normal end; only badbit means that
    // data was lost.
    return !input.bad();
}

} // namespace

InkLoader::InkLoader()
{
    // A destructor does not run for an object whose constructor throws, so the readers added so
    // far are released by hand.
    try {
        loadPlugins();
        std::vector<std::unique_ptr<DocumentReader>> builtIn;
        addBuiltInReaders(builtIn);
        for (const ReaderFactory& factory : testReaderFactories())
            builtIn.push_back(factory());
        for (auto& reader : builtIn)
            add(std::move(reader));
    } catch (...) {
        releaseReaders();
        throw;
    }
}

InkLoader::~InkLoader() { releaseReaders(); }

// The reader goes before its module because a plug-in's destructor is code inside that shared
// object. Popping both vectors together keeps their indices paired.
void InkLoader::releaseReaders()
{
    while (!readers.empty()) {
        DocumentReader* reader = readers.back();
        const ModuleHandle module = modules.back();
        readers.pop_back();
        modules.pop_back();
        delete reader;
        closeModule(module);
    }
}

void InkLoader::add(std::unique_ptr<DocumentReader> reader)
{
    if (!reader)
        return;
    // Room is made while the unique_ptr still owns the reader. After release() nothing may throw,
    // or the reader would leak and the two vectors would differ in length.
    readers.reserve(readers.size() + 1);
    modules.reserve(modules.size() + 1);
    readers.push_back(reader.release());
    modules.push_back(nullptr);
}

// A shared object that lacks createPlugin, or whose function throws or returns null, is closed and
// skipped; the other plug-ins still load.
void InkLoader::loadPlugins()
{
    for (const auto& path : findSharedObjects(executableFolder())) {
        const ModuleHandle module = openModule(path);
        if (!module)
            continue;
        const auto create = reinterpret_cast<CreatePluginFunction>(findModuleSymbol(module, "createPlugin"));
        IDRIPlugin* plugin = nullptr;
        if (create) {
            try {
                plugin = create();
            } catch (...) {
                plugin = nullptr;
            }
        }
        if (!plugin) {
            closeModule(module);
            continue;
        }
        // The plug-in is not in the registry yet, so releaseReaders could not free it if a step
        // here throws; this block deletes it and then closes its module.
        try {
            readers.reserve(readers.size() + 1);
            modules.reserve(modules.size() + 1);
            announcePlugin(*plugin);
            plugin->setModule(module);
        } catch (...) {
            delete plugin;
            closeModule(module);
            throw;
        }
        readers.push_back(plugin);
        modules.push_back(module);
    }
}

std::vector<DocumentReader*> InkLoader::findReaders(const std::wstring& path) const
{
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    // "note.v2.IRX" yields "IRX", which the callee turns into "irx".
    return findReadersByExtension(path.substr(dot + 1));
}

std::vector<DocumentReader*> InkLoader::findReadersByExtension(std::wstring text) const
{
    // Only the requested text is lowered, so a reader is found only if its own extension is in
    // lower case.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    std::vector<DocumentReader*> found;
    for (DocumentReader* reader : readers) {
        const wchar_t* extension = extensionOf(*reader);
        if (extension && text == extension)
            found.push_back(reader);
    }
    return found;
}

bool InkLoader::loadFile(InkDocument& document, const std::wstring& path, int red, int green, int blue)
{
    try {
        const std::vector<DocumentReader*> candidates = findReaders(path);
        if (candidates.empty())
            return false;
        std::string file;
        // The candidates are looked up first, so a path with an unknown extension never reaches
        // the file system.
        if (!wideToUtf8(path, file) || !isRegularFile(file))
            return false;
        for (size_t i = 0; i < candidates.size(); ++i) {
            // A fresh stream per candidate: each reads from the first byte,
            // whatever the one before it did to the stream.
            std::ifstream input(file, std::ios::in | std::ios::binary);
            if (i == 0 && !input.is_open())
                return false;
            if (readInto(*candidates[i], document, path, input, red, green, blue))
                return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool InkLoader::loadFromIOStream(InkDocument& document, std::istream& input, const std::wstring& extension,
                                 int red, int green, int blue)
{
    try {
        const std::vector<DocumentReader*> candidates = findReadersByExtension(extension);
        if (candidates.empty())
            return false;
        std::string bytes;
        if (!readAll(input, bytes))
            return false;
        std::istringstream buffered(std::move(bytes), std::ios::in | std::ios::binary);
        // Only the first match is tried, and it gets a fixed text in place of a file name.
        return readInto(*candidates.front(), document, L"loadFromIOStream", buffered, red, green, blue);
    } catch (...) {
        return false;
    }
}

void InkLoader::setTestReaders(std::vector<ReaderFactory> factories)
{
    testReaderFactories() = std::move(factories);
}

} // namespace qz
