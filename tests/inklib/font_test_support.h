// Text tests run against a private font configuration that lists only the
// fonts of the core DejaVu package, so that which font the search picks does
// not depend on what else the machine has installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qztest {

inline const std::string kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

inline std::string dejaVuFile(const std::string& name) { return kDejaVuDir + "/" + name; }

// The fonts of the core package; further DejaVu fonts a machine may have are left out.
inline const char* const kCoreFiles[] = {"DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
                                         "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"};

// Points fontconfig at a configuration of our own before its first use in
// this process; later calls do nothing.
inline void usePrivateFonts()
{
    static const bool done = [] {
        namespace fs = std::filesystem;
        const char* binary = std::getenv("QZ_TEST_BINARY_DIR");
        const fs::path dir = fs::path(binary ? binary : fs::temp_directory_path().string()) / "test-fontconfig";
        fs::create_directories(dir);
        const fs::path file = dir / "fonts.conf";
        // Parallel test processes share the file: write a copy, then rename.
        const fs::path temporary = dir / ("fonts.conf." + std::to_string(::getpid()));
        {
            std::ofstream out(temporary);
            out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                << "  <dir>" << kDejaVuDir << "</dir>\n"
                << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n"
                << "  <selectfont>\n    <acceptfont>\n";
            for (const char* name : kCoreFiles)
                out << "      <glob>" << dejaVuFile(name) << "</glob>\n";
            out << "    </acceptfont>\n    <rejectfont><glob>" << kDejaVuDir << "/*</glob></rejectfont>\n"
                << "  </selectfont>\n</fontconfig>\n";
        }
        fs::rename(temporary, file);
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
        return true;
    }();
    (void)done;
}

// Base of every test that goes near the installed fonts.
class PrivateFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        usePrivateFonts();
        ASSERT_TRUE(std::filesystem::exists(dejaVuFile("DejaVuSans.ttf")))
            << "the DejaVu fonts are missing (Debian package fonts-dejavu-core)";
    }
};

} // namespace qztest
