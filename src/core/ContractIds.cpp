#include "core/ContractIds.h"

#include <dirent.h>
#include <sys/stat.h>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Module1.h"
#include "core/Paths.h"

namespace Module1 {

namespace {

struct IdFloor {
    bool loaded = false;
    qint64 stored = 0;  // largest id of the database and the attachment folders
    qint64 issued = 0;  // largest id given out in this run
};

IdFloor &idFloor() {
    static IdFloor floor;
    return floor;
}

qint64 maxOf(platform::Database &db, const QString &sql) {
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toLongLong() : 0;
}

bool isDirectory(const QByteArray &folder, const dirent *entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat info;
    const QByteArray path = folder + '/' + entry->d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Attachment folders are named by the contract id in decimal. Read with readdir: the data
// folder holds one folder per contract, and only numeric names need a closer look.
qint64 largestFolderId() {
    const QString root = AttachmentFolder.isEmpty() ? DataFolderPath() : AttachmentFolder;
    const QByteArray folder = QFile::encodeName(root);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    qint64 largest = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length == 0 || length > 18 ||
            !std::all_of(name, name + length, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const qint64 id = std::strtoll(name, nullptr, 10);
        if (id > largest && isDirectory(folder, entry))
            largest = id;
    }
    ::closedir(dir);
    return largest;
}

void readFloor(IdFloor &floor) {
    floor.stored = largestFolderId();
    if (MyDB && MyDB->isOpen()) {
        floor.stored =
            std::max(floor.stored, maxOf(*MyDB, QStringLiteral("SELECT max(vID) FROM vertrag")));
        floor.stored = std::max(floor.stored,
                                maxOf(*MyDB, QStringLiteral("SELECT max(vertrag_id) FROM preise")));
    }
    floor.loaded = true;
}

}  // namespace

void LoadContractIdFloor() {
    idFloor().loaded = false;
}

qint64 NextContractId() {
    IdFloor &floor = idFloor();
    if (!floor.loaded)
        readFloor(floor);
    // vID is the table's integer key, so its maximum is one index lookup; it also covers rows
    // that reached the table by another way since the floor was read.
    qint64 largest = std::max(floor.stored, floor.issued);
    if (MyDB && MyDB->isOpen()) {
        largest = std::max(largest, maxOf(*MyDB, QStringLiteral("SELECT max(vID) FROM vertrag")));
        MyDB->clearError();
    }
    floor.issued = largest + 1;
    return floor.issued;
}

}  // namespace Module1
