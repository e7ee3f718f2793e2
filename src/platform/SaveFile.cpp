#include "platform/SaveFile.h"

namespace platform {

qint64 SaveFile::writeData(const char *data, qint64 len) {
    qint64 done = 0;
    while (done < len) {
        const qint64 written = QSaveFile::writeData(data + done, len - done);
        if (written <= 0) {
            m_failed = true;
            return -1;
        }
        done += written;
    }
    return done;
}

bool SaveFile::commit() {
    if (!m_failed && flush())
        return QSaveFile::commit();
    // A write the disk took in part gives no reason; writing the rest again gives the system's.
    flush();
    const QString reason = errorString();
    cancelWriting();
    QSaveFile::commit();  // removes the temporary file
    setErrorString(reason);
    return false;
}

}  // namespace platform
