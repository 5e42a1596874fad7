#include "platform/db/Presence.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>

namespace dv {

namespace {

bool lockWhole(int fd, short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;
    int rc;
    do {
        rc = fcntl(fd, F_OFD_SETLK, &l);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace

Presence::Presence(const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(kPresenceFileName));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0 && !lockWhole(fd_, F_RDLCK)) {
        ::close(fd_);
        fd_ = -1;
    }
}

Presence::~Presence() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases its lock
}

bool OtherPresenceIn(const QString& folder, Presence* own) {
    if (own && own->fd_ >= 0) {
        // Upgrading our own shared lock succeeds only when no other file holds one.
        const bool alone = lockWhole(own->fd_, F_WRLCK);
        lockWhole(own->fd_, F_RDLCK);
        return !alone;
    }
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(kPresenceFileName));
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;  // nobody ever announced himself here
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    const int rc = fcntl(fd, F_OFD_GETLK, &l);
    ::close(fd);
    return rc == 0 && l.l_type != F_UNLCK;
}

}  // namespace dv
