/*
 * Produces real file-system faults inside test processes: an immutable flag set through ioctl,
 * root dropped to the test user, a file-size rlimit, a private tmpfs filled to the brim, and a
 * seccomp filter that traps every rename. The helpers marked for a child change the process for
 * good (IDs, limits, mounts, filters), so they belong in a body run by inChild, leaving the test
 * process untouched. Refusals by the machine come back as false.
 */
#include "fault/faults.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

namespace velmora::test {

namespace fs = std::filesystem;

bool setImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // The flags are read first so that only the immutable bit changes; the kernel allows setting
    // it only with CAP_LINUX_IMMUTABLE.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

void giveToTestUser(const fs::path& folder) {
    if (::geteuid() != 0) {
        return;
    }
    [[maybe_unused]] const int folderDone = ::chown(folder.c_str(), kTestUser, kTestUser);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lchown changes symbolic links themselves rather than their targets.
        [[maybe_unused]] const int done = ::lchown(entry.path().c_str(), kTestUser, kTestUser);
    }
}

AsTestUser::AsTestUser() {
    if (::geteuid() == 0) {
        // The group is switched before the user, because setegid is refused once the effective
        // user is no longer root; the destructor restores in the reverse order for the same
        // reason.
        switched_ = ::setegid(kTestUser) == 0 && ::seteuid(kTestUser) == 0;
    }
}

AsTestUser::~AsTestUser() {
    if (switched_) {
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }
}

ChildEnd inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit skips atexit handlers and static destructors, so the child does not flush or tear down
    // state copied from the parent.
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    // A failed fork or wait yields the default ChildEnd: code -1, signal 0.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return {};
    }
    if (WIFSIGNALED(status)) {
        return {-1, WTERMSIG(status)};
    }
    return {WEXITSTATUS(status), 0};
}

bool becomeTestUser() {
    if (::geteuid() != 0) {
        return true;
    }
    // Supplementary groups are cleared and the group set while still root; setresuid comes last,
    // since afterwards no ID can change back.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kTestUser, kTestUser, kTestUser) == 0 &&
           ::setresuid(kTestUser, kTestUser, kTestUser) == 0;
}

bool limitFileSize(std::size_t bytes) {
    // Past the limit the kernel sends SIGXFSZ; ignored, the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool fullDisk(const fs::path& folder, const std::string& name) {
    // Read before mounting, because the tmpfs hides the folder's original files.
    const std::string kept = contents(folder / name);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("velmora-test", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        return false;
    }
    std::ofstream(folder / name, std::ios::binary) << kept;
    const std::string block(1024, 'x');
    std::ofstream filler(folder / "filler", std::ios::binary);
    // Up to 64 blocks of 1 KiB go into a 16 KiB tmpfs, so the loop stops at the first failed write
    // or flush with the disk full.
    for (int i = 0;
         i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
         filler.flush();
         ++i) {
    }
    return true;
}

namespace {

void killSelf(int) {
    ::kill(::getpid(), SIGKILL);
}

}  // namespace

bool killAtRename() {
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    std::vector<unsigned> calls = {SYS_renameat, SYS_renameat2};
#ifdef SYS_rename
    calls.push_back(SYS_rename);
#endif
    // Other architectures pass; on ours every rename call traps.
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const unsigned call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};

    // The handler turns the SIGSYS trap into SIGKILL, so inChild reports signal 9;
    // PR_SET_NO_NEW_PRIVS lets an unprivileged process install the filter.
    struct sigaction action {};
    action.sa_handler = killSelf;
    return ::sigaction(SIGSYS, &action, nullptr) == 0 &&
           ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file leaves the stream failed, both iterators equal, and the result empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::test
