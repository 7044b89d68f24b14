// The recognition kinds of the program by name, and the active one: the kind
// whose script editor, parser, recognizer and result tree the main window
// uses. The kinds enter it before the application starts
// (kinds/kind_registration.h); the registry does not own them.
#pragma once

#include "settings/settings.h"
#include "recognition/configuration_parser.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillane {

class QuillaneExtension;
class Script;

// Kind names compare character by character after towlower, a name before
// the longer names it starts; names that differ in case alone are one name.
struct KindNameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class ExtensionRegistry {
public:
    using Extensions = std::map<std::wstring, QuillaneExtension*, KindNameLess>;

    // The program's registry, made on first use.
    static ExtensionRegistry& instance();
    ExtensionRegistry() = default;
    ExtensionRegistry(const ExtensionRegistry&) = delete;
    ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;

    // A name registered already keeps its first kind.
    void registerExtension(const std::wstring& name, QuillaneExtension* extension);
    // Null when no kind has the name.
    QuillaneExtension* find(const std::wstring& name) const;
    // The names as registered, in the registry's order.
    std::vector<std::wstring> names() const;
    const Extensions& extensions() const { return extensions_; }

    // Logs "Set active extension " and the name as given, then makes the kind
    // of that name active; false, the active kind unchanged, when there is
    // none.
    bool setActive(const std::wstring& name);
    // Null until a kind is made active.
    QuillaneExtension* activeExtension() const { return activeExtension_; }

    // The choice at start: the kind of the setting "QuillaneExtension", else
    // "Text", else the first registered kind, else none.
    void activateStartupExtension();

private:
    Extensions extensions_;
    QuillaneExtension* activeExtension_ = nullptr;
};

// What the setting "QuillaneExtension" needs to switch kinds: the program
// registry's names and activation, and the main window's rebuild.
KindSwitch registryKindSwitch(std::function<void()> rebuildFrame);

// The script's fields as the active kind's grammar reads them (its messages
// are dropped); null when no kind is active.
std::unique_ptr<RecognitionFieldList> parseScriptWithActiveExtension(const Script& script);

} // namespace quillane
