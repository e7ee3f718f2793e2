#include "platform/SysInfo.h"

#include <QFile>
#include <QStringTokenizer>

namespace platform {

namespace {

// Files under /proc and /sys report a size of 0 or 4096, so read until the end instead.
QString readSmallFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256 * 1024));
}

// Keeps a fact on one line and of a sane length, whatever the file held.
QString oneLine(const QString &text) {
    QString line = text.section(QLatin1Char('\n'), 0, 0).simplified();
    if (line.size() > 200)
        line.truncate(200);
    return line;
}

// "key<tabs> : value" lines of cpuinfo and meminfo, read in place: cpuinfo has some 30 lines
// per core, and only three keys matter.
bool splitField(QStringView line, QStringView *key, QStringView *value) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    *key = line.left(colon).trimmed();
    *value = line.mid(colon + 1).trimmed();
    return true;
}

void readCpuinfo(const QString &path, HardwareFacts *facts) {
    QString fallbackName;
    const QString text = readSmallFile(path);
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        QStringView key, value;
        if (!splitField(line, &key, &value))
            continue;
        if (key == QLatin1String("processor")) {
            ++facts->cores;
        } else if (key == QLatin1String("model name")) {
            if (facts->processor.isEmpty())
                facts->processor = oneLine(value.toString());
        } else if (key == QLatin1String("Processor")) {
            // Older ARM kernels name the processor here.
            if (fallbackName.isEmpty())
                fallbackName = oneLine(value.toString());
        }
    }
    if (facts->processor.isEmpty())
        facts->processor = fallbackName;
}

void readMeminfo(const QString &path, HardwareFacts *facts) {
    const QString text = readSmallFile(path);
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        QStringView key, value;
        if (!splitField(line, &key, &value) || key != QLatin1String("MemTotal"))
            continue;
        facts->memoryKiB = value.toString().section(QLatin1Char(' '), 0, 0).toLongLong();
        return;
    }
}

}  // namespace

HardwareFacts readHardwareFacts(const SysInfoSources &sources) {
    HardwareFacts facts;
    readCpuinfo(sources.cpuinfo, &facts);
    readMeminfo(sources.meminfo, &facts);
    facts.vendor = oneLine(readSmallFile(sources.dmiFolder + QStringLiteral("/sys_vendor")));
    facts.model = oneLine(readSmallFile(sources.dmiFolder + QStringLiteral("/product_name")));
    return facts;
}

QStringList HardwareFacts::lines() const {
    QStringList out;
    if (!processor.isEmpty())
        out << QStringLiteral("Processor: ") + processor;
    if (cores > 0)
        out << QStringLiteral("Cores: ") + QString::number(cores);
    if (memoryKiB > 0) {
        const double gib = double(memoryKiB) / (1024.0 * 1024.0);
        out << QStringLiteral("Memory: ") + QString::number(gib, 'f', 1) + QStringLiteral(" GB");
    }
    const QString machine = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    if (!machine.isEmpty())
        out << QStringLiteral("Machine: ") + machine;
    return out;
}

}  // namespace platform
