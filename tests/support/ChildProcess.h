#pragma once
// Runs a piece of a test in a child process whose limits the test process itself must not take: a
// ceiling on the size of any file it writes (a full disk, without filling one), and the loss of the
// privileges that let an administrator write into a read-only folder.

#include <QString>
#include <functional>

namespace dv::test {

struct ChildLimits {
    // Bytes any one file may hold; negative: no ceiling. Going past it fails the write (EFBIG), as a
    // full disk does, instead of ending the process.
    long long fileSizeLimit = -1;
    // Runs without the privileges that override file permissions (tests may run as root).
    bool withoutPrivileges = false;
};

// Forks, sets the limits, runs `body` and returns the text it returned. The child ends without running
// the parent's exit handlers. Fails the test (and returns "<no answer>") when the child dies.
QString RunInChild(const ChildLimits& limits, const std::function<QString()>& body);

// The same limits on this process for as long as the object lives, for tests that cannot fork (a child
// of a process with windows inherits none of Qt's drawing threads and hangs as soon as it paints).
class ScopedLimits {
public:
    explicit ScopedLimits(const ChildLimits& limits);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;

private:
    ChildLimits limits_;
    unsigned long long previousLimit_ = 0;
    void (*previousHandler_)(int) = nullptr;
    unsigned previousEffective_[2] = {0, 0};
};

// Another program that got half-way through its work: a child that runs `body`, hands back its text and
// then waits, holding whatever it opened, until it is killed (as a crash or kill -9 would end it).
class StoppedChild {
public:
    explicit StoppedChild(const std::function<QString()>& body);
    ~StoppedChild();  // kills it when still running
    StoppedChild(const StoppedChild&) = delete;
    StoppedChild& operator=(const StoppedChild&) = delete;

    const QString& answer() const { return answer_; }
    void kill();

private:
    int pid_ = -1;
    QString answer_;
};

}  // namespace dv::test
