/*
 * Maps kind names to kinds that others own and keeps one pointer to the active kind. The settings'
 * kind switch and the script parsing both go through the process-wide registry, and parsing uses
 * the kind activated last. Kinds must be registered before the choice at start and must outlive
 * their use through the registry.
 */
#include "recognition/extension_registry.h"

#include "document/script.h"
#include "recognition/quillane_extension.h"

#include <wx/log.h>

#include <algorithm>
#include <cwctype>

namespace quillane {

bool KindNameLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

ExtensionRegistry& ExtensionRegistry::instance()
{
    static ExtensionRegistry registry;
    return registry;
}

void ExtensionRegistry::registerExtension(const std::wstring& name, QuillaneExtension* extension)
{
    // An existing entry stays whole: after "Text", a later "TEXT" changes neither the pointer nor
    // the spelling that names() returns.
    extensions_.try_emplace(name, extension);
}

QuillaneExtension* ExtensionRegistry::find(const std::wstring& name) const
{
    const auto found = extensions_.find(name);
    return found == extensions_.end() ? nullptr : found->second;
}

std::vector<std::wstring> ExtensionRegistry::names() const
{
    std::vector<std::wstring> names;
    for (const auto& entry : extensions_)
        names.push_back(entry.first);
    return names;
}

bool ExtensionRegistry::setActive(const std::wstring& name)
{
    wxLogMessage("%s", wxString(L"Set active extension " + name));
    QuillaneExtension* extension = find(name);
    if (extension == nullptr)
        return false;
    activeExtension_ = extension;
    return true;
}

void ExtensionRegistry::activateStartupExtension()
{
    // The chain stops at the first name that is found. The test for an empty map comes last and
    // guards the begin() below.
    if (setActive(getCurrentExtensionName()) || setActive(getDefaultExtensionName()) || extensions_.empty())
        return;
    // First in name order, not in order of registration: "Math" goes before "Shape" even when
    // registered after it.
    setActive(extensions_.begin()->first);
}

KindSwitch registryKindSwitch(std::function<void()> rebuildFrame)
{
    // The registry is asked at each call, so kinds registered after this switch was made are
    // listed too.
    return KindSwitch{[] { return ExtensionRegistry::instance().names(); },
                      [](const std::wstring& name) { ExtensionRegistry::instance().setActive(name); },
                      std::move(rebuildFrame)};
}

std::unique_ptr<RecognitionFieldList> parseScriptWithActiveExtension(const Script& script)
{
    const QuillaneExtension* extension = ExtensionRegistry::instance().activeExtension();
    if (extension == nullptr)
        return nullptr;
    const std::unique_ptr<RecognitionConfigurationParser> parser = extension->createConfigurationParser();
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : script)
        lines.push_back(line.toText());
    auto fields = std::make_unique<RecognitionFieldList>();
    parser->parse(lines, *fields);
    return fields;
}

} // namespace quillane
