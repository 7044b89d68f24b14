/*
 * Checks saving a file whole or not at all, by comparing folders, bytes, modes and inodes before
 * and after. The content comes as a string or from a callback that writes to a stream and returns
 * false to give up. A plain target is replaced by renaming a temporary file made beside it, which
 * changes the inode. A target with several hard links, or one whose folder or owner rules out a
 * replacement, is written in place and keeps its inode. Refusals come back as a sentence in the
 * result, and exceptions of the callback pass through.
 */
#include "inklib/safe_save/safe_save.h"
#include "temp_folder.h"
#include "unprivileged_user.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so tests that expect empty content also check the
// folder's names or the inode.
std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next step. An existing file is truncated and keeps its inode and mode.
void put(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder is listed in no fixed order, so the names are sorted to compare with a literal list.
// Subfolders are named but not entered.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows symbolic links, so it describes the file a link leads to. If the call fails, the
// expectation reports it and the zeroed struct is returned.
struct stat statOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Sets a umask for one test and puts the old one back.
class Umask {
public:
    // The umask belongs to the whole process, so it has to be put back however the test ends.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(SaveFile, CreatesAndReplaces)
{
    // A fixed mask makes the mode below predictable: 0666 without 022 is 0644.
    Umask mask(022);
    qztest::TempFolder folder;
    const fs::path target = folder.path() / "doc.qnf";

    const qz::SaveResult created = qz::saveFile(target.string(), "first");
    EXPECT_TRUE(created.saved);
    EXPECT_TRUE(created.error.empty());
    EXPECT_EQ(bytesOf(target), "first");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0644u) << "a new file gets the mode the umask leaves";

    // Numbers come out in the classic form, whatever the global locale.
    const qz::SaveResult replaced = qz::saveFile(target.string(), [](std::ostream& out) {
        out << "second " << 1234567 << ' ' << 0.5;
        return true;
    });
    EXPECT_TRUE(replaced);
    EXPECT_EQ(bytesOf(target), "second 1234567 0.5");
    // The target alone is left, so the temporary file is gone after a successful save.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.qnf"});

    // An empty content empties the file; a relative path is taken from the
    // working folder.
    const fs::path before = fs::current_path();
    // The working folder is shared by the whole process, so it is changed for this one save only.
    // The save is checked with EXPECT, which does not leave the test before the folder is set
    // back.
    fs::current_path(folder.path());
    EXPECT_TRUE(qz::saveFile("doc.qnf", ""));
    fs::current_path(before);
    EXPECT_EQ(bytesOf(target), "");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"doc.qnf"});
}

TEST(SaveFile, TheTemporaryFileHasAShortNameOfItsOwnBesideTheTarget)
{
    qztest::TempFolder folder;
    // The name has 244 characters. With a usual limit of 255 for a folder entry, a temporary name
    // made by adding a long suffix to it would not fit.
    const std::string longName = std::string(240, 'n') + ".qnf";
    const fs::path target = folder.path() / longName;
    put(target, "old");
    ::chmod(target.c_str(), 0640);
    std::vector<std::string> seen;
    mode_t temporaryMode = 0;
    ASSERT_TRUE(qz::saveFile(target.string(), [&](std::ostream& out) {
        // The callback runs in the middle of the save, when the old file and the temporary one
        // both exist. That is the moment to see the temporary file's name and mode.
        seen = namesIn(folder.path());
        for (const std::string& name : seen)
            if (name != longName)
                temporaryMode = statOf(folder.path() / name).st_mode & 07777;
        out << "new";
        return true;
    }));
    // An assertion, since the next line reads both entries.
    ASSERT_EQ(seen.size(), 2u);
    const std::string temporary = seen[0] == longName ? seen[1] : seen[0];
    EXPECT_LE(temporary.size(), 16u) << temporary;
    EXPECT_EQ(temporary.find("nnn"), std::string::npos) << "not made from the target's name";
    // The mode is read before the callback writes, so the content is never readable to more users
    // than the old file allowed.
    EXPECT_EQ(temporaryMode, 0640u) << "the target's bits before any content";
    EXPECT_EQ(bytesOf(target), "new");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{longName});

    // The longest name a folder entry can have is saved too.
    const fs::path longest = folder.path() / (std::string(251, 'm') + ".qnf");
    // 251 + 4 = 255 characters, the usual limit. The first save makes the file, the second
    // replaces it.
    EXPECT_TRUE(qz::saveFile(longest.string(), "first"));
    EXPECT_TRUE(qz::saveFile(longest.string(), "second"));
    EXPECT_EQ(bytesOf(longest), "second");
}

// The read-only file is refused by its mode bits, so the result is the same for root, whom the
// system would let write. The pipe has to be refused before it is opened for writing, which would
// wait for a reader.
TEST(SaveFile, RefusalsNameTheFileAndTheReasonAndChangeNothing)
{
    qztest::TempFolder folder;
    const fs::path& f = folder.path();
    fs::create_directory(f / "dir.qnf");
    put(f / "dir.qnf" / "inside", "kept");
    put(f / "readonly.qnf", "old");
    ::chmod((f / "readonly.qnf").c_str(), 0444);
    ::mkfifo((f / "pipe.qnf").c_str(), 0644);
    // The two links name each other, so following them never reaches a file.
    fs::create_symlink("loop2.qnf", f / "loop1.qnf");
    fs::create_symlink("loop1.qnf", f / "loop2.qnf");
    fs::create_symlink("readonly.qnf", f / "to-readonly.qnf");
    const std::vector<std::string> before = namesIn(f);

    struct Case {
        // The path is quoted in the message as the caller gave it, even where a link leads
        // elsewhere: to-readonly.qnf is reported under its own name.
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {(f / "dir.qnf").string(), "it is a folder"},
        {(f / "readonly.qnf").string(), "the file is read-only"},
        {(f / "to-readonly.qnf").string(), "the file is read-only"},
        {(f / "pipe.qnf").string(), "it is not a regular file"},
        {(f / "loop1.qnf").string(), "too many symbolic links"},
        {(f / "missing" / "a.qnf").string(), "the folder \"" + (f / "missing").string() + "\" does not exist"},
        {(f / "dir.qnf").string() + "/", "the path names no file"},
        {"", "the path names no file"},
        {(f / "readonly.qnf" / "a.qnf").string(), "not a directory"},
    };
    for (const Case& c : cases) {
        const qz::SaveResult result = qz::saveFile(c.path, "new");
        EXPECT_FALSE(result.saved) << c.path;
        EXPECT_EQ(result.error, "Cannot save \"" + c.path + "\": " + c.reason + ".") << c.path;
    }
    EXPECT_EQ(namesIn(f), before);
    EXPECT_EQ(bytesOf(f / "readonly.qnf"), "old");
    EXPECT_EQ(statOf(f / "readonly.qnf").st_mode & 07777, 0444u);
    // A folder given as target must keep what is in it.
    EXPECT_EQ(namesIn(f / "dir.qnf"), std::vector<std::string>{"inside"});
    EXPECT_TRUE(fs::is_symlink(f / "to-readonly.qnf"));
}

TEST(SaveFile, SymbolicLinksAreFollowedAndStay)
{
    qztest::TempFolder folder;
    const fs::path& f = folder.path();
    fs::create_directories(f / "real");
    fs::create_directories(f / "links");
    put(f / "real" / "a.qnf", "old");
    ::chmod((f / "real" / "a.qnf").c_str(), 0600);
    struct Case {
        const char* name;
        fs::path link;
        fs::path linkText;  // what the link says
        fs::path file;      // where the content lands
    };
    // Relative link texts are taken from the link's own folder: links/rel.qnf with ../real/a.qnf
    // leads to real/a.qnf. The chain goes through rel.qnf to the same file.
    const Case cases[] = {
        {"absolute", f / "links" / "abs.qnf", f / "real" / "a.qnf", f / "real" / "a.qnf"},
        {"relative to the link's folder", f / "links" / "rel.qnf", "../real/a.qnf", f / "real" / "a.qnf"},
        {"a chain of two", f / "links" / "chain.qnf", "rel.qnf", f / "real" / "a.qnf"},
        {"dangling: the file it names is made", f / "links" / "new.qnf", "../real/b.qnf", f / "real" / "b.qnf"},
    };
    // Making a link does not require its target, so new.qnf can name b.qnf before that file
    // exists.
    for (const Case& c : cases)
        fs::create_symlink(c.linkText, c.link);
    for (const Case& c : cases) {
        // Three cases end in the same file, so each writes its own text; otherwise content left by
        // the case before would pass.
        const std::string content = std::string("saved through ") + c.name;
        ASSERT_TRUE(qz::saveFile(c.link.string(), content)) << c.name;
        // symlink_status looks at the link itself, where a plain status would follow it and
        // describe the file.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link))) << c.name;
        EXPECT_EQ(fs::read_symlink(c.link), c.linkText) << c.name;
        EXPECT_EQ(bytesOf(c.file), content) << c.name;
    }
    // The mode has come through three saves, each by way of a link.
    EXPECT_EQ(statOf(f / "real" / "a.qnf").st_mode & 07777, 0600u);
    EXPECT_EQ(namesIn(f / "real"), (std::vector<std::string>{"a.qnf", "b.qnf"}));
    // The links' folder holds nothing but the links, so no temporary file was left there.
    EXPECT_EQ(namesIn(f / "links"), (std::vector<std::string>{"abs.qnf", "chain.qnf", "new.qnf", "rel.qnf"}));
}

// A rename would give b.qnf a new inode and leave a.qnf with the old content, so the shared file
// is rewritten in place. The short text needs the longer old content cut off, the long one makes
// the file grow, and the empty one leaves no bytes.
TEST(SaveFile, HardLinkedFilesStayOneFile)
{
    qztest::TempFolder folder;
    const fs::path a = folder.path() / "a.qnf";
    const fs::path b = folder.path() / "b.qnf";
    put(a, "the old content, longer than the new");
    fs::create_hard_link(a, b);
    const ino_t inode = statOf(a).st_ino;
    for (const std::string& content : {std::string("short"), std::string(100000, 'x'), std::string()}) {
        // Saved under one name and read under the other, which works only while both name the same
        // file.
        ASSERT_TRUE(qz::saveFile(b.string(), content));
        EXPECT_EQ(bytesOf(a), content);
        EXPECT_EQ(statOf(a).st_ino, inode);
        EXPECT_EQ(statOf(b).st_ino, inode);
        EXPECT_EQ(statOf(a).st_nlink, 2u);
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.qnf", "b.qnf"}));
}

TEST(SaveFile, ModeOwnerAndGroupAreKept)
{
    qztest::TempFolder folder;
    const fs::path target = folder.path() / "a.qnf";
    put(target, "old");
    ::chmod(target.c_str(), 0604);
    // Unless the file is given away below, it belongs to the user running the test.
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    // Root can hand a new file to anyone: the file keeps another user's name.
    if (const auto user = qztest::unprivilegedUser(); user && !user->isSelf) {
        // Reached only when the unprivileged user is someone else, which takes a process that may
        // change owners.
        ASSERT_EQ(::chown(target.c_str(), user->uid, user->gid), 0);
        owner = user->uid;
        group = user->gid;
    }
    const ino_t before = statOf(target).st_ino;
    ASSERT_TRUE(qz::saveFile(target.string(), "new"));
    const struct stat after = statOf(target);
    EXPECT_EQ(bytesOf(target), "new");
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    // The old and the temporary file exist side by side during the save, so their inode numbers
    // cannot be the same.
    EXPECT_NE(after.st_ino, before) << "replaced by a rename";
}

// Both ways of saving are covered: single.qnf would be replaced by a rename, linked.qnf written in
// place. For the second, the old bytes survive only if the content is complete before the file is
// touched.
TEST(SaveFile, AnAbandonedOrFailedSaveLeavesTheFile)
{
    qztest::TempFolder folder;
    const fs::path single = folder.path() / "single.qnf";
    const fs::path linked = folder.path() / "linked.qnf";
    put(single, "old");
    put(linked, "old");
    fs::create_hard_link(linked, folder.path() / "other.qnf");
    const std::vector<std::string> names = namesIn(folder.path());
    for (const fs::path& target : {single, linked}) {
        // Returning false gives up the save, even though the stream itself is in order.
        const qz::SaveResult abandoned = qz::saveFile(target.string(), [](std::ostream& out) {
            out << "half";
            return false;
        });
        EXPECT_FALSE(abandoned.saved);
        EXPECT_EQ(abandoned.error, "Cannot save \"" + target.string() + "\": its content could not be made.");
        // The callback reports success here, but the stream has failed, and that alone must stop
        // the save.
        const qz::SaveResult broken = qz::saveFile(target.string(), [](std::ostream& out) {
            out << "half";
            out.setstate(std::ios::badbit);
            return true;
        });
        EXPECT_FALSE(broken.saved);
        EXPECT_TRUE(contains(broken.error, target.string()));
        // The callback's exception reaches the caller and is not turned into an error text. The
        // old content and the list of names must still hold after it.
        EXPECT_THROW(qz::saveFile(target.string(),
                                  [](std::ostream& out) -> bool {
                                      out << "half";
                                      throw std::runtime_error("engine gone");
                                  }),
                     std::runtime_error);
        EXPECT_EQ(bytesOf(target), "old") << target;
    }
    EXPECT_EQ(namesIn(folder.path()), names);

    // Nothing is made where no file was.
    EXPECT_FALSE(qz::saveFile((folder.path() / "new.qnf").string(), [](std::ostream&) { return false; }));
    // The name did not exist before, so neither the target nor a temporary file may appear.
    EXPECT_EQ(namesIn(folder.path()), names);
}

// Permissions as an ordinary user sees them: root writes through them.
TEST(SaveFile, PermissionsOfAnUnprivilegedUser)
{
    const auto user = qztest::unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    qztest::TempFolder folder;
    const fs::path home = folder.path() / "home";
    const fs::path locked = folder.path() / "locked";
    fs::create_directories(home);
    fs::create_directories(locked);
    ::chmod(folder.path().c_str(), 0755);
    put(home / "readonly.qnf", "old");
    ::chmod((home / "readonly.qnf").c_str(), 0444);
    put(locked / "doc.qnf", "old");
    // True when the tests run as someone able to act for another user. Otherwise the unprivileged
    // user is the one already running them, and cases with files of a second owner cannot be set
    // up.
    const bool root = !user->isSelf;
    if (root) {
        // Files of another owner in the user's own folder.
        put(home / "shared.qnf", "old");
        ::chmod((home / "shared.qnf").c_str(), 0666);
        put(home / "closed.qnf", "old");
        ::chmod((home / "closed.qnf").c_str(), 0644);
        // shared.qnf and closed.qnf are left out on purpose: they stay root's while the folder
        // around them becomes the user's.
        for (const fs::path& p : {home, locked, locked / "doc.qnf", home / "readonly.qnf"})
            ASSERT_EQ(::chown(p.c_str(), user->uid, user->gid), 0) << p;
    }
    ::chmod(locked.c_str(), 0555);
    const ino_t lockedInode = statOf(locked / "doc.qnf").st_ino;

    struct Case {
        fs::path path;
        bool saved;
        std::string reason;
        bool needsRoot;
    };
    // The folder decides whether a new file can be made, the file whether it can be written.
    // locked/doc.qnf is writable in a closed folder and is saved in place, while locked/new.qnf
    // would need a new entry and is refused. closed.qnf has mode 0644 and another owner, so the
    // user may not write it.
    const std::vector<Case> cases = {
        {home / "readonly.qnf", false, "the file is read-only", false},
        {locked / "doc.qnf", true, "", false},
        {locked / "new.qnf", false,
         "there is no permission to create files in the folder \"" + locked.string() + "\"", false},
        {home / "shared.qnf", true, "", true},
        {home / "closed.qnf", false, "there is no permission to write it", true},
    };
    // The saves run as the user and hand back one line of text for each case; the comparison is
    // made afterwards. The locked folder gets its write bit back before the test can skip, so that
    // it can be cleared away.
    const std::optional<std::string> report = qztest::runAsUser(*user, [&] {
        std::string text;
        for (const Case& c : cases) {
            if (c.needsRoot && !root)
                continue;
            const qz::SaveResult r = qz::saveFile(c.path.string(), "new");
            text += c.path.filename().string() + (r.saved ? " saved" : " refused") + " [" + r.error + "]\n";
        }
        return text;
    });
    ::chmod(locked.c_str(), 0755);
    if (!report)
        GTEST_SKIP() << "cannot become an unprivileged user";

    // Built in the same order and with the same cases left out as the report, or the two texts
    // would not match.
    std::string expected;
    for (const Case& c : cases) {
        if (c.needsRoot && !root)
            continue;
        const std::string error = c.saved ? "" : "Cannot save \"" + c.path.string() + "\": " + c.reason + ".";
        expected += c.path.filename().string() + (c.saved ? " saved" : " refused") + " [" + error + "]\n";
    }
    EXPECT_EQ(*report, expected);
    EXPECT_EQ(bytesOf(home / "readonly.qnf"), "old");
    // Written in place: the folder could take no new file.
    EXPECT_EQ(bytesOf(locked / "doc.qnf"), "new");
    // The same inode as before the save shows that the file was rewritten, not replaced.
    EXPECT_EQ(statOf(locked / "doc.qnf").st_ino, lockedInode);
    EXPECT_EQ(namesIn(locked), std::vector<std::string>{"doc.qnf"});
    if (root) {
        // A new file would have been the user's: written in place, it stays root's.
        EXPECT_EQ(bytesOf(home / "shared.qnf"), "new");
        EXPECT_EQ(statOf(home / "shared.qnf").st_uid, 0u);
        EXPECT_EQ(bytesOf(home / "closed.qnf"), "old");
        EXPECT_EQ(namesIn(home), (std::vector<std::string>{"closed.qnf", "readonly.qnf", "shared.qnf"}));
    }
}
