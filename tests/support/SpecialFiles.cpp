// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

bool run(const QString &program, const QStringList &arguments, QString *why = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool ok =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && why)
        *why = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return ok;
}

} // namespace

namespace SpecialFiles {

bool CanMakeFifos() {
    return !QStandardPaths::findExecutable(QStringLiteral("mkfifo")).isEmpty();
}

bool HasDevZero() {
    return QFileInfo(QStringLiteral("/dev/zero")).exists();
}

QString makeFifo(const QString &path) {
    return run(QStringLiteral("mkfifo"), {path}) ? path : QString();
}

QString makeNullDevice(const QString &path) {
    return run(QStringLiteral("mknod"), {QStringLiteral("-m"), QStringLiteral("666"), path, QStringLiteral("c"),
                                         QStringLiteral("1"), QStringLiteral("3")})
               ? path
               : QString();
}

bool FinishesInTime(const std::function<void()> &work, const QString &fifo, int timeoutMs) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    const bool inTime = QTest::qWaitFor([&] { return done.load(); }, timeoutMs);
    if (!inTime) {
        // A reader blocked in open() waits for a writer; this one ends its wait at once.
        QFile writer(fifo);
        if (writer.open(QIODevice::WriteOnly))
            writer.close();
    }
    worker.join();
    return inTime;
}

} // namespace SpecialFiles

TinyDisk::TinyDisk(QString mountPoint, int kilobytes, int inodes) : m_mountPoint(std::move(mountPoint)) {
    if (!QDir().mkpath(m_mountPoint)) {
        m_why = QStringLiteral("cannot make ") + m_mountPoint;
        return;
    }
    if (QFileInfo(m_mountPoint).ownerId() != 0) {
        m_why = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    m_mounted = run(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kilobytes) +
                         (inodes > 0 ? QStringLiteral(",nr_inodes=%1").arg(inodes) : QString()),
                     QStringLiteral("tmpfs"), m_mountPoint},
                    &m_why);
}

TinyDisk::~TinyDisk() {
    if (m_mounted)
        run(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint});
}

bool TinyDisk::fill() {
    QFile filler(m_mountPoint + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(4096, 'f');
    while (filler.write(chunk) == chunk.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    return filler.error() != QFileDevice::NoError;
}

bool TinyDisk::fillInodes() {
    for (int i = 0; i < 100000; ++i) {
        QFile file(m_mountPoint + QStringLiteral("/inode%1").arg(i));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.exists() ? false : true;
    }
    return false;
}
