#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <filesystem>

// The record a backup copy keeps of itself: when it was made, whether it was finished, and each
// of its items with the size and SHA-256 of every file. A backup writes it first as unfinished
// and, once every item is copied, again as complete; a restore takes a copy only as its record
// describes it. Copies made by earlier versions have none.
namespace BackupRecord {

// The record's name in the backup copy.
QString fileName();

struct Item {
    enum class Kind { File, Folder, Link };
    Kind kind = Kind::File;
    // Below the copy, "/" between its names, in the file system's bytes (names need not be
    // UTF-8).
    QByteArray path;
    qint64 size = 0;
    QByteArray sha256;
    QByteArray linkTarget;
};

struct Record {
    QDateTime created;
    bool complete = false;
    QList<Item> items;
};

QByteArray toJson(const Record &record);

enum class Reading {
    None,     // the copy has no record
    Read,     // record holds it
    Damaged,  // a record that is no regular file, too long, or not a record of ours
};
// Reads the copy's record. An item whose path leaves the copy ("..", "/" at its start) makes the
// record damaged.
Reading read(const std::filesystem::path &copy, Record &record);

}  // namespace BackupRecord
