// The program's entry: "--help" is answered before the toolkit starts, so it
// needs no display; the recognition kinds register before the application
// object exists; everything else is the application object's.
#include "app/core/command_line.h"
#include "app/gui/quillane_app.h"
#include "document/utf8_text.h"
#include "kinds/kind_registration.h"

#include <wx/app.h>

#include <iostream>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(quillane::QuillaneApp);

int main(int argc, char** argv)
{
    // From the bytes: the toolkit drops an argument that is not text.
    std::vector<std::wstring> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(quillane::commandLineArgument(argv[i]));
    // Only "--help" matters here: files and images count as absent.
    const auto absent = [](const std::wstring&) { return false; };
    if (quillane::readCommandLine(args, {absent, absent}).help) {
        std::cout << quillane::narrowToUtf8(quillane::commandLineUsage()) << std::flush;
        return 0;
    }
    quillane::registerRecognitionKinds();
    quillane::QuillaneApp::setArguments(args);
    return wxEntry(argc, argv);
}
