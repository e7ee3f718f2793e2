#pragma once

#include <QSaveFile>
#include <QString>

namespace platform {

// QSaveFile that renames only a whole file over its target. Qt 6.4's commit() ignores a failure
// of its last buffered write, and a large write that the disk takes only in part fails nothing:
// on a full disk either renamed a truncated file over the one it replaced.
class SaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // Writes what is still buffered and renames the file over the target only when every byte
    // was written; otherwise the target stays as it was and errorString() says why.
    bool commit();

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool m_failed = false;
};

}  // namespace platform
