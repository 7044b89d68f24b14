/*
 * Connects the music kind to the program by making its editor, parser, tree, recognizer and
 * preference page on request. registerMusicExtension enters the single MusicExtension in the
 * registry, and its methods then act as factories that keep no state. showResult goes through
 * makeMusicResultViewer, which turns away results of other kinds.
 */
#include "kinds/music/music_extension.h"

#include "settings/settings.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "kinds/music/music_code_editor.h"
#include "kinds/music/music_configuration_parser.h"
#include "kinds/music/music_recognizer.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_tree.h"
#include "kinds/music/music_viewer.h"
#include "recognition/extension_registry.h"

namespace quillane {

void MusicExtension::addPreferencePages(PreferencesDlg& dialog) const
{
    dialog.addExtensionPage<DravelinMusicPreferencePage>();
}

CodeEditor* MusicExtension::createCodeEditor(wxWindow* parent, const Script& sampleScript,
                                             const Script& generalScript, const Script& sessionScript,
                                             const std::wstring& applicationDirectory) const
{
    return new MusicCodeEditor(parent, sampleScript, generalScript, sessionScript, applicationDirectory);
}

std::unique_ptr<RecognitionConfigurationParser> MusicExtension::createConfigurationParser() const
{
    return std::make_unique<MusicRecognitionConfigurationParser>();
}

RecognitionTree* MusicExtension::createRecognitionTree(wxWindow* parent, int id) const
{
    return new MusicRecognitionTree(parent, id);
}

std::unique_ptr<Recognizer> MusicExtension::createRecognizer(RecognitionContext& context) const
{
    return std::make_unique<MusicRecognizer>(context);
}

MusicResultViewer* makeMusicResultViewer(wxWindow* parent, const RecognitionResult& result)
{
    // The pointer form of dynamic_cast gives null for a result of another kind instead of
    // throwing.
    const auto* music = dynamic_cast<const MusicRecognitionResult*>(&result);
    if (music == nullptr)
        return nullptr;
    return new MusicResultViewer(parent, music->name(), music->getMusicXmlText(), getTreeFontSize(),
                                 recognitionTreeFontName());
}

void MusicExtension::showResult(wxWindow* mainWindow, RecognitionResult& result) const
{
    if (MusicResultViewer* viewer = makeMusicResultViewer(mainWindow, result)) {
        // ShowModal returns only once the viewer is closed, so Destroy cannot remove it while it
        // is in use.
        viewer->ShowModal();
        viewer->Destroy();
    }
}

MusicExtension& musicExtension()
{
    // Built on the first call and kept until the program ends, so the pointer given to the
    // registry stays valid.
    static MusicExtension extension;
    return extension;
}

void registerMusicExtension()
{
    ExtensionRegistry::instance().registerExtension(L"Music", &musicExtension());
}

} // namespace quillane
