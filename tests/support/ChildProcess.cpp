#include "support/ChildProcess.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <cerrno>
#include <exception>

namespace dv::test {

namespace {

void DropPrivileges() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capset, &header, data) != 0) ::_exit(90);
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Reads a child's answer up to the end of its pipe, and closes the pipe.
QByteArray ReadToEnd(int fd) {
    QByteArray got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, n);
    }
    ::close(fd);
    return got;
}

// The body's text, or what escaped it: the child must answer either way.
QString Answer(const std::function<QString()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return QStringLiteral("<escaped: %1>").arg(QString::fromUtf8(e.what()));
    }
}

}  // namespace

QString RunInChild(const ChildLimits& limits, const std::function<QString()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe";
        return QStringLiteral("<no answer>");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (limits.withoutPrivileges) DropPrivileges();
        if (limits.fileSizeLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = rlim_t(limits.fileSizeLimit);
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(91);
        }
        ::_exit(WriteAll(pipeFds[1], Answer(body).toUtf8()) ? 0 : 92);
    }
    ::close(pipeFds[1]);
    const QByteArray got = ReadToEnd(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child ended with status " << status;
        return QStringLiteral("<no answer>");
    }
    return QString::fromUtf8(got);
}

ScopedLimits::ScopedLimits(const ChildLimits& limits) : limits_(limits) {
    if (limits.withoutPrivileges) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) ADD_FAILURE() << "capget";
        previousEffective_[0] = data[0].effective;
        previousEffective_[1] = data[1].effective;
        // Only the effective set goes: the permitted set keeps what the destructor takes back.
        data[0].effective = data[1].effective = 0;
        if (::syscall(SYS_capset, &header, data) != 0) ADD_FAILURE() << "capset";
    }
    if (limits.fileSizeLimit >= 0) {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        previousLimit_ = lim.rlim_cur;
        lim.rlim_cur = rlim_t(limits.fileSizeLimit);
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ADD_FAILURE() << "setrlimit";
    }
}

ScopedLimits::~ScopedLimits() {
    if (limits_.fileSizeLimit >= 0) {
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = rlim_t(previousLimit_);
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ADD_FAILURE() << "setrlimit back";
        ::signal(SIGXFSZ, previousHandler_);
    }
    if (limits_.withoutPrivileges) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        ::syscall(SYS_capget, &header, data);
        data[0].effective = previousEffective_[0];
        data[1].effective = previousEffective_[1];
        if (::syscall(SYS_capset, &header, data) != 0) ADD_FAILURE() << "capset back";
    }
}

StoppedChild::StoppedChild(const std::function<QString()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        if (!WriteAll(fds[1], Answer(body).toUtf8())) ::_exit(92);
        ::close(fds[1]);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    answer_ = QString::fromUtf8(ReadToEnd(fds[0]));
}

StoppedChild::~StoppedChild() {
    kill();
}

void StoppedChild::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

}  // namespace dv::test
