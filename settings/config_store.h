// The configuration store: the toolkit's file configuration over one file,
// read once when it is made and written only when the program writes its
// settings (a flush, or deleting the store after a change). A file that is
// missing, cannot be read, is too large or is not text gives an empty store,
// and is left as it is until such a write replaces it; writes go through a
// temporary file renamed over the old one, so a failed write leaves the old
// file whole.
#pragma once

#include <wx/fileconf.h>

namespace quillane {

class ConfigStore : public wxFileConfig {
public:
    // An empty path gives a store that is never written.
    explicit ConfigStore(const wxString& path);
    // Writes the file when the store changed since it was read or written.
    ~ConfigStore() override;

    // Writes the file when the store changed; false, with a warning in the
    // log, when that failed (the old file is then untouched).
    bool Flush(bool currentOnly = false) override;

    const wxString& filePath() const { return path_; }

    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) override;

private:
    ConfigStore(const wxString& path, const wxString& text);
    bool changed(bool result);

    wxString path_;
    bool dirty_ = false;
};

// The store every setting reads and writes: the program's, installed at
// start-up and removed before it is deleted (not owned). Without one the
// getters answer their defaults and the setters do nothing.
wxConfigBase* settingsStore();
void setSettingsStore(wxConfigBase* store);

} // namespace quillane
