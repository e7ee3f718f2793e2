/*
 * Feeds made-up kernel files to platform::readHardwareFacts and compares the lines it reports with
 * the exact list expected. Each data row writes its own cpuinfo, meminfo and dmi folder and passes
 * their paths on as SysInfoSources. The result is then checked twice: the whole list must match,
 * and none of the planted serial numbers may show up in it.
 */
#include <QtTest/QtTest>

#include "platform/SysInfo.h"
#include "support/TestSupport.h"

using platform::HardwareFacts;
using platform::SysInfoSources;

namespace {

// Fixture files in the shape the kernel writes them, with identifying lines that must stay out.
SysInfoSources writeFixture(const QString &name, const QByteArray &cpuinfo,
                            const QByteArray &meminfo, const QByteArray &vendor,
                            const QByteArray &product) {
    const QString root = testsupport::freshDir(name);
    SysInfoSources sources{root + QStringLiteral("/cpuinfo"), root + QStringLiteral("/meminfo"),
                           root + QStringLiteral("/dmi")};
    testsupport::writeFile(sources.cpuinfo, cpuinfo);
    testsupport::writeFile(sources.meminfo, meminfo);
    // A null QByteArray leaves the file out, as on a board without dmi, while QByteArray("") still
    // writes an empty file. The rows use both, so isNull() can't become isEmpty() here.
    if (!vendor.isNull())
        testsupport::writeFile(sources.dmiFolder + "/sys_vendor", vendor);
    if (!product.isNull())
        testsupport::writeFile(sources.dmiFolder + "/product_name", product);
    testsupport::writeFile(sources.dmiFolder + "/product_serial", "SER-123456789\n");
    testsupport::writeFile(sources.dmiFolder + "/product_uuid",
                           "4c4c4544-0042-3510-8052-b4c04f564433\n");
    testsupport::writeFile(sources.dmiFolder + "/board_serial", "BOARD-987654\n");
    return sources;
}

// Three "processor" blocks stand beside "cpu cores : 4". The expected "Cores: 3" shows that the
// blocks are counted and the kernel's own figure is not used.
const QByteArray kIntelCpuinfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "model name\t: Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz\n"
    "serial\t\t: SER-123456789\n"
    "cpu cores\t: 4\n"
    "\n"
    "processor\t: 1\n"
    "model name\t: Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz\n"
    "\n"
    "processor\t: 2\n"
    "model name\t: Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz\n"
    "\n";

// The model stands under "Processor" and the count under "processor", so a count that ignored case
// would give 3 cores instead of 2.
const QByteArray kArmCpuinfo =
    "Processor\t: ARMv7 Processor rev 4 (v7l)\n"
    "processor\t: 0\n"
    "BogoMIPS\t: 38.40\n"
    "\n"
    "processor\t: 1\n"
    "BogoMIPS\t: 38.40\n"
    "\n"
    "Hardware\t: BCM2835\n"
    "Serial\t\t: 00000000a1b2c3d4\n";

const QByteArray kMeminfo =
    "MemTotal:       16303452 kB\n"
    "MemFree:         1234567 kB\n";

}  // namespace

class SysInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsOnlyAllowedFacts_data() {
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QStringList>("lines");

        // MemTotal counts units of 1024 bytes: 16303452 / 1024 / 1024 is 15.548, reported as 15.5
        // GB. The next row's 948304 gives 0.904, so 0.9 GB.
        QTest::newRow("desktop") << kIntelCpuinfo << kMeminfo << QByteArray("LENOVO\n")
                                 << QByteArray("20QDCTO1WW\n")
                                 << QStringList{
                                        "Processor: Intel(R) Core(TM) i7-8565U CPU @ 1.80GHz",
                                        "Cores: 3", "Memory: 15.5 GB",
                                        "Machine: LENOVO 20QDCTO1WW"};
        QTest::newRow("old arm board without dmi")
            << kArmCpuinfo << QByteArray("MemTotal: 948304 kB\n") << QByteArray() << QByteArray()
            << QStringList{"Processor: ARMv7 Processor rev 4 (v7l)", "Cores: 2", "Memory: 0.9 GB"};
        // Empty files give no line at all, not a zero or a bare label, and the spaces around the
        // vendor are trimmed.
        QTest::newRow("vendor only, padded")
            << QByteArray() << QByteArray() << QByteArray("  QEMU  \n") << QByteArray("")
            << QStringList{"Machine: QEMU"};
    }
    void reportsOnlyAllowedFacts() {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QByteArray, meminfo);
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, product);
        QFETCH(QStringList, lines);

        const SysInfoSources sources = writeFixture(QString::fromLatin1(QTest::currentDataTag()),
                                                    cpuinfo, meminfo, vendor, product);
        const QStringList got = platform::readHardwareFacts(sources).lines();
        QCOMPARE(got, lines);
        const QString text = got.join(QLatin1Char('\n'));
        // Case is ignored, so a label such as "serial" fails too, and the word found becomes the
        // failure message.
        for (const char *secret :
             {"SER-123456789", "4c4c4544", "BOARD-987654", "a1b2c3d4", "Serial", "UUID"})
            QVERIFY2(!text.contains(QLatin1String(secret), Qt::CaseInsensitive), secret);
    }

    // Files that can't be opened are no error: the facts just stay empty.
    void missingFilesGiveNoFacts() {
        const QString root = testsupport::freshDir(QStringLiteral("empty"));
        const HardwareFacts facts =
            platform::readHardwareFacts({root + "/none1", root + "/none2", root + "/none3"});
        QVERIFY(facts.lines().isEmpty());
    }
};

PACTILO_TEST_CLASS(SysInfoTest)
#include "SysInfoTest.moc"
