#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where the hardware facts are read from; tests point these at fixture files.
struct SysInfoSources {
    QString cpuinfo = QStringLiteral("/proc/cpuinfo");
    QString meminfo = QStringLiteral("/proc/meminfo");
    QString dmiFolder = QStringLiteral("/sys/class/dmi/id");
};

// The hardware facts a support mail may carry. This is an allow-list: nothing that identifies
// the machine itself (serial numbers, UUIDs, machine-id, MAC addresses) is ever read.
struct HardwareFacts {
    QString processor;     // model name of the first processor
    int cores = 0;         // logical processors listed in cpuinfo
    qint64 memoryKiB = 0;  // MemTotal
    QString vendor;        // sys_vendor
    QString model;         // product_name

    // "Processor: …", "Cores: …", "Memory: …", "Machine: vendor model"; unknown facts are left out.
    QStringList lines() const;
};

HardwareFacts readHardwareFacts(const SysInfoSources &sources = {});

}  // namespace platform
