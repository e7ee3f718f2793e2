/*
 * Puts a device node, link, FIFO or oversized sparse file at a path and removes it again when the
 * object goes. The constructor reports trouble through failure instead of throwing, so the
 * destructor runs after a failed attempt too and cleans up whatever was made. A FIFO is fed by a
 * thread that the destructor has to release and join, while the device kinds change limits of the
 * whole process, which the destructor puts back.
 */
#include "support/SpecialFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QFile>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// Reads errno, so it has to be called before another system call can overwrite it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The address space the process holds now, from /proc.
unsigned long long addressSpace() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The seven characters of "VmSize:" are cut off and the kB figure is turned into bytes:
        // "VmSize:   2048 kB" gives 2097152. A result of 0 means unknown, and the constructor then
        // sets no cap.
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    }
    return 0;
}

}  // namespace

const char *specialFileName(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::Device:
            return "device";
        case SpecialFile::Fifo:
            return "FIFO";
        case SpecialFile::LinkToDevice:
            return "link to a device";
        case SpecialFile::SparseLarger:
            return "sparse file larger than the limit";
    }
    return "";
}

void addSpecialFileRows() {
    QTest::addColumn<int>("special");
    // The kind is stored as an int because PACTILO_SPECIAL_FILE reads the column as one and casts
    // it back.
    for (const SpecialFile kind : AllSpecialFiles)
        QTest::newRow(specialFileName(kind)) << int(kind);
}

SpecialFileAt::SpecialFileAt(SpecialFile kind, const QString &path, const QByteArray &content,
                             qint64 limit)
    : kind(kind), path(path) {
    // Whatever a former run left here goes first: mknod, symlink and mkfifo fail on an existing
    // name, and the sparse file would be written through a leftover link.
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    switch (kind) {
        case SpecialFile::Device: {
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
                failure = QStringLiteral("no device node can be made here: ") + systemError();
                return;
            }
            // A folder mounted nodev holds the node but opens no device through it.
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                failure = QStringLiteral("the device node does not open: ") + systemError();
                return;
            }
            ::close(fd);
            break;
        }
        case SpecialFile::LinkToDevice:
            if (::symlink("/dev/zero", name.constData()) != 0) {
                failure = systemError();
                return;
            }
            break;
        case SpecialFile::Fifo:
            if (::mkfifo(name.constData(), 0600) != 0) {
                failure = systemError();
                return;
            }
            // Opening a FIFO for writing blocks until a reader opens it, hence the thread. It
            // holds its own copies of name and content and touches no member.
            m_writer = std::thread([name, content] {
                const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
                if (fd < 0)
                    return;
                qint64 done = 0;
                while (done < content.size()) {
                    const ssize_t written =
                        ::write(fd, content.constData() + done, size_t(content.size() - done));
                    if (written <= 0)
                        break;
                    done += written;
                }
                ::close(fd);
            });
            break;
        case SpecialFile::SparseLarger: {
            QFile file(path);
            // The content comes first and the rest reads as zeros: a limit of 1048576 gives a file
            // of 1052672 bytes.
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
                !file.resize(limit + 4096)) {
                failure = file.errorString();
                return;
            }
            break;
        }
    }
    if (kind == SpecialFile::Device || kind == SpecialFile::LinkToDevice) {
        rlimit cap{};
        const unsigned long long now = addressSpace();
        if (now > 0 && ::getrlimit(RLIMIT_AS, &cap) == 0) {
            m_oldCap = cap.rlim_cur;
            // Counted from what the process already holds: at 1 GiB in use the soft limit becomes
            // 3 GiB, which leaves 2 GiB to grow.
            cap.rlim_cur = rlim_t(now + (2ULL << 30));
            m_capped = true;
            ::setrlimit(RLIMIT_AS, &cap);
            m_fileCap.emplace(64LL << 20);
        }
    }
}

SpecialFileAt::~SpecialFileAt() {
    if (m_capped) {
        // The limits are read again so that only the soft one changes and the hard one is passed
        // back as it stands.
        rlimit cap{};
        ::getrlimit(RLIMIT_AS, &cap);
        cap.rlim_cur = rlim_t(m_oldCap);
        ::setrlimit(RLIMIT_AS, &cap);
    }
    m_fileCap.reset();
    const QByteArray name = QFile::encodeName(path);
    if (m_writer.joinable()) {
        // A writer still waiting for a reader gets one that takes nothing.
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The reading end stays open until the thread has ended, so a writer that has yet to open
        // the FIFO still finds a reader. Nothing is read here, so the content has to fit into the
        // pipe or this join would not return.
        m_writer.join();
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(name.constData());
}

}  // namespace testsupport
