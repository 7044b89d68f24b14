// Runs a part of a test as an unprivileged user, for behaviour that depends
// on file permissions (which root passes by). As root, the part runs in a
// child process that has become "nobody"; as any other user it runs in the
// test itself. The part reports back only a text, so that assertions stay in
// the test.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace qztest {

struct UnprivilegedUser {
    uid_t uid = 0;
    gid_t gid = 0;
    // Not root: the part runs in this process.
    bool isSelf = false;
};

// None when the tests run as root and there is no "nobody".
inline std::optional<UnprivilegedUser> unprivilegedUser()
{
    if (::geteuid() != 0)
        return UnprivilegedUser{::geteuid(), ::getegid(), true};
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr || entry->pw_uid == 0)
        return std::nullopt;
    return UnprivilegedUser{entry->pw_uid, entry->pw_gid, false};
}

// The text the part returned, or none when the child could not give up
// root (the test then skips).
inline std::optional<std::string> runAsUser(const UnprivilegedUser& user, const std::function<std::string()>& part)
{
    if (user.isSelf)
        return part();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0 ||
            ::geteuid() == 0)
            ::_exit(3);
        const std::string text = part();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(pipeEnds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged part ended abnormally (status " + std::to_string(status) + ")";
    return text;
}

} // namespace qztest
