// Giving freed memory back to the system.
#include "platform/FreeMemory.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace

class FreeMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Small blocks come from the heap, and freeing them keeps their pages resident as long as
    // something allocated later sits above them: only an explicit return gives them back.
    void freedHeapPagesLeaveTheResidentSet() {
        if (residentBytes() < 0)
            QSKIP("no /proc/self/statm to read the resident size from");
        constexpr std::size_t kBlock = 4096;
        constexpr int kBlocks = 16384; // 64 MiB
        std::vector<void*> blocks;
        blocks.reserve(kBlocks + 1);
        for (int i = 0; i <= kBlocks; ++i) {
            void* block = std::malloc(kBlock);
            std::memset(block, 1, kBlock);
            blocks.push_back(block);
        }
        // The last block, made last, stays: the freed ones lie below it.
        void* above = blocks.back();
        blocks.pop_back();
        for (void* block : blocks)
            std::free(block);
        const qint64 before = residentBytes();

        returnFreeMemoryToSystem();

        const qint64 given = before - residentBytes();
        std::free(above);
        QVERIFY2(given > 32 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 KiB given back of 64 MiB freed").arg(given / 1024)));
    }
};

QTEST_GUILESS_MAIN(FreeMemoryTest)
#include "test_free_memory.moc"
