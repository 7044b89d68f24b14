#include "settings/config_store.h"

#include "document/file_streams.h"
#include "inklib/safe_save/safe_save.h"
#include "document/utf8_text.h"

#include <wx/convauto.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace quillane {

namespace {

// Settings files hold a few kilobytes; a file far beyond that is no
// configuration file, and reading it whole would take memory without bound.
constexpr std::uintmax_t kMaxConfigBytes = 16u << 20;

wxConfigBase* installedStore = nullptr;

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

bool hasWideBom(std::string_view bytes)
{
    return startsWith(bytes, std::string_view("\xFF\xFE", 2)) || startsWith(bytes, std::string_view("\xFE\xFF", 2))
        || startsWith(bytes, std::string_view("\0\0\xFE\xFF", 4));
}

// The length of the bytes without a UTF-8 sequence that the end of the file
// cut off, when all before it is UTF-8; otherwise the whole length (the
// toolkit then reads the text as ISO 8859-1, as it does any text that is not
// UTF-8).
std::size_t withoutCutSequence(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Utf8Sequence s = decodeUtf8(bytes.substr(i));
        if (s.length == 0)
            return i;
        if (s.value == replacementCharacter && s.length == 1)
            return bytes.size();
        i += s.length;
    }
    return bytes.size();
}

void warn(const wxString& path, const char* problem)
{
    wxLogWarning("%s", wxString::Format("The configuration file \"%s\" %s: the settings it lacks take their defaults.",
                                        path, problem));
}

// The text of the file; empty, with a warning, when it cannot be taken as a
// configuration text.
wxString readConfigText(const wxString& path)
{
    if (path.empty())
        return {};
    const std::optional<std::string> name = systemPath(path.ToStdWstring());
    std::error_code error;
    const std::filesystem::file_status status = name ? std::filesystem::status(*name, error) : std::filesystem::file_status();
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    // Only a regular file: a device or a pipe could give bytes without end.
    if (!name || error || !std::filesystem::is_regular_file(status)) {
        warn(path, "cannot be read");
        return {};
    }
    std::ifstream in;
    openInput(in, path.ToStdWstring());
    std::string bytes;
    char block[65536];
    while (in && bytes.size() <= kMaxConfigBytes) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() > kMaxConfigBytes) {
        warn(path, "is too large");
        return {};
    }
    if (!in.eof() || in.bad()) {
        warn(path, "cannot be read");
        return {};
    }
    if (bytes.empty())
        return {};

    const bool wide = hasWideBom(bytes);
    std::size_t length = bytes.size();
    if (!wide) {
        if (bytes.find('\0') != std::string::npos) {
            warn(path, "is not a text file");
            return {};
        }
        length = withoutCutSequence(bytes);
        if (length < bytes.size())
            warn(path, "ends inside a character");
    }
    const wxString text(bytes.data(), wxConvAuto(), length);
    // Four bytes hold no more than a byte order mark.
    if ((text.empty() && length > 4) || text.find(wxUniChar(0)) != wxString::npos) {
        warn(path, "is not a text file");
        return {};
    }
    return text;
}

wxInputStream& lvalue(wxInputStream&& stream)
{
    return stream;
}

// The toolkit asserts on some malformed lines (an empty key) where it reports
// others; the file comes from outside, so while it is parsed every fault is a
// report in the log, never an assertion.
class QuietAsserts {
public:
    QuietAsserts() : previous_(wxSetAssertHandler(nullptr)) {}
    ~QuietAsserts() { wxSetAssertHandler(previous_); }
    QuietAsserts(const QuietAsserts&) = delete;
    QuietAsserts& operator=(const QuietAsserts&) = delete;

private:
    wxAssertHandler_t previous_;
};

// Lives as long as the parse of the text it holds.
class ParsedText : public wxStringInputStream {
public:
    explicit ParsedText(const wxString& text) : wxStringInputStream(text) {}

private:
    QuietAsserts quiet_;
};

} // namespace

ConfigStore::ConfigStore(const wxString& path) : ConfigStore(path, readConfigText(path)) {}

ConfigStore::ConfigStore(const wxString& path, const wxString& text)
    : wxFileConfig(lvalue(ParsedText(text)), wxConvUTF8), path_(path)
{
}

ConfigStore::~ConfigStore()
{
    Flush();
}

bool ConfigStore::Flush(bool)
{
    if (!dirty_ || path_.empty())
        return true;
    wxMemoryOutputStream buffer;
    Save(buffer, wxConvUTF8);
    const std::size_t size = buffer.GetSize();
    std::string bytes(size, '\0');
    buffer.CopyTo(bytes.data(), size);

    bool written = false;
    qz::SaveResult saved;
    if (const std::optional<std::string> name = systemPath(path_.ToStdWstring())) {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(*name).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
        saved = qz::saveFile(*name, bytes);
        written = saved.saved;
    }
    if (!written) {
        wxLogWarning("%s", wxString::Format("Cannot write the configuration file \"%s\". %s", path_,
                                            wxString::FromUTF8(saved.error)));
        return false;
    }
    dirty_ = false;
    return true;
}

bool ConfigStore::changed(bool result)
{
    dirty_ = true;
    return result;
}

bool ConfigStore::RenameEntry(const wxString& oldName, const wxString& newName)
{
    return changed(wxFileConfig::RenameEntry(oldName, newName));
}

bool ConfigStore::RenameGroup(const wxString& oldName, const wxString& newName)
{
    return changed(wxFileConfig::RenameGroup(oldName, newName));
}

bool ConfigStore::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty)
{
    return changed(wxFileConfig::DeleteEntry(key, deleteGroupIfEmpty));
}

bool ConfigStore::DeleteGroup(const wxString& key)
{
    return changed(wxFileConfig::DeleteGroup(key));
}

bool ConfigStore::DeleteAll()
{
    return changed(wxFileConfig::DeleteAll());
}

bool ConfigStore::DoWriteString(const wxString& key, const wxString& value)
{
    return changed(wxFileConfig::DoWriteString(key, value));
}

bool ConfigStore::DoWriteLong(const wxString& key, long value)
{
    return changed(wxFileConfig::DoWriteLong(key, value));
}

bool ConfigStore::DoWriteBinary(const wxString& key, const wxMemoryBuffer& value)
{
    return changed(wxFileConfig::DoWriteBinary(key, value));
}

wxConfigBase* settingsStore()
{
    return installedStore;
}

void setSettingsStore(wxConfigBase* store)
{
    installedStore = store;
}

} // namespace quillane
