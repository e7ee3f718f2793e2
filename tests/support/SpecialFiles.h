#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <thread>

#include "support/TestSupport.h"

namespace testsupport {

// What stands where a reader expects a file of the user's: a character device that never ends
// (a node of /dev/zero), a FIFO, a link to /dev/zero, or a sparse file one page larger than the
// reader's limit that starts with the bytes the reader would take.
enum class SpecialFile { Device, Fifo, LinkToDevice, SparseLarger };

inline constexpr SpecialFile AllSpecialFiles[] = {
    SpecialFile::Device, SpecialFile::Fifo, SpecialFile::LinkToDevice, SpecialFile::SparseLarger};
// "device", "FIFO", "link to a device", "sparse file larger than the limit".
const char *specialFileName(SpecialFile kind);
// Adds the column "special" (an int) and one row of each kind.
void addSpecialFileRows();

// Makes the special file at path for the time it lives. The FIFO's writer waits for a reader and
// hands it the content, so that a reader that opens the FIFO reads it instead of waiting for
// ever (keep it below a pipe's 64 KB). While a device lives the process's address space and the
// size of the files it writes are capped, so that a reader that reads it to its end fails for
// memory, and one that copies it for room, instead of taking the machine's.
class SpecialFileAt {
public:
    SpecialFileAt(SpecialFile kind, const QString &path, const QByteArray &content,
                  qint64 limit = 0);
    ~SpecialFileAt();
    SpecialFileAt(const SpecialFileAt &) = delete;
    SpecialFileAt &operator=(const SpecialFileAt &) = delete;

    // "" when it was made; else why not (a device node needs the right to make one).
    QString failure;
    const SpecialFile kind;
    const QString path;

private:
    std::thread m_writer;
    bool m_capped = false;
    unsigned long long m_oldCap = 0;
    std::optional<FileSizeCap> m_fileCap;
};

}  // namespace testsupport

// Makes the special file of the row's "special" column at path, or skips the row when the
// machine does not let it be made.
#define PACTILO_SPECIAL_FILE(name, path, content, limit)                                        \
    testsupport::SpecialFileAt name(                                                            \
        testsupport::SpecialFile(*static_cast<int *>(QTest::qData("special", QMetaType::Int))), \
        path, content, limit);                                                                  \
    if (!name.failure.isEmpty())                                                                \
        QSKIP(qPrintable(name.failure));
