// The folder of the running program: the default paths of the settings (the
// engine library, the resource folders) and the help file are taken against it.
#pragma once

#include <string>

namespace quillane {

// "APPDIR" when it is set and not empty, unchanged; otherwise the folder of
// the running executable; failing that, the folder that
// findApplicationDirectory finds for the program's first argument.
std::wstring getApplicationDirectory();

// The folder of a program started as argv0 in currentDirectory: the value of
// the variable (when named, set and not empty) unchanged; the folder of an
// absolute argv0; the folder of currentDirectory/argv0 when that file exists;
// the folder of the first file named argv0 along "PATH"; otherwise empty.
std::wstring findApplicationDirectory(const std::wstring& argv0, const std::wstring& currentDirectory,
                                      const std::wstring& variableName);

// The program's log file while it is open there (the program's log sets it);
// empty when the log goes elsewhere. Notices of failures name it.
const std::wstring& programLogFilePath();
void setProgramLogFilePath(const std::wstring& path);

// The value of an environment variable, empty when it is not set.
std::wstring environmentValue(const char* name);

} // namespace quillane
