// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ResumePositions.h"

#include "foundation/LogCategories.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

const QByteArray kHeader = QByteArrayLiteral("# Zendrel resume positions 1");

// A key travels as its bytes, percent-encoded, so any path (not valid UTF-8,
// holding a tab or a line break) fits on one line.
QByteArray encodeKey(const QString &key) {
    return QFile::encodeName(key).toPercentEncoding();
}

bool isEncodedKey(const QByteArray &text) {
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '%';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

ResumePositions::ResumePositions(QString filePath) : m_filePath(std::move(filePath)) {}

QString ResumePositions::DefaultPath() {
    // A relative XDG_STATE_HOME is ignored, as the desktop's folder rules say.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/zendrel/positions");
}

ResumePositions::Disk ResumePositions::read(QList<Entry> *entries, QString *why) const {
    entries->clear();
    const FileRead file = ReadRegularFile(m_filePath, MaxFileBytes);
    const auto unreadable = [&](const QString &reason) {
        entries->clear();
        *why = reason;
        return Disk::Unreadable;
    };
    switch (file.status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Missing:
        // A link that names nothing is still something that stands there.
        return QFileInfo(m_filePath).isSymLink() ? unreadable(QStringLiteral("a link to nothing")) : Disk::Missing;
    case ReadStatus::NotRegular:
        return unreadable(QStringLiteral("not a regular file"));
    case ReadStatus::TooLarge:
        return unreadable(QStringLiteral("too large"));
    default:
        return unreadable(file.error.isEmpty() ? QStringLiteral("cannot be read") : file.error);
    }
    QList<QByteArray> lines = file.bytes.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kHeader)
        return unreadable(QStringLiteral("not a positions file"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype tab = line.indexOf('\t');
        bool number = false;
        const qint64 ms = tab > 0 ? line.left(tab).toLongLong(&number) : 0;
        const QByteArray encoded = line.mid(tab + 1);
        if (!number || ms < 0 || !isEncodedKey(encoded) || entries->size() >= Capacity)
            return unreadable(QStringLiteral("damaged"));
        const QString key = QFile::decodeName(QByteArray::fromPercentEncoding(encoded));
        if (indexOf(*entries, key) < 0)
            entries->append({key, ms});
    }
    return Disk::Readable;
}

void ResumePositions::refresh() {
    // Another player may have saved since: read again only when the file changed.
    const FileStamp stamp = StampOf(m_filePath);
    if (m_read && stamp == m_stamp)
        return;
    m_read = true;
    m_stamp = stamp;
    QString why;
    const Disk disk = read(&m_entries, &why);
    const bool wasUnreadable = std::exchange(m_unreadable, disk == Disk::Unreadable);
    if (m_unreadable && !wasUnreadable)
        qCWarning(lcComponents, "ignoring the resume positions in %s: %s; it will be moved aside",
                  qUtf8Printable(m_filePath), qUtf8Printable(why));
    for (const Change &change : std::as_const(m_changes))
        apply(m_entries, change);
}

qsizetype ResumePositions::indexOf(const QList<Entry> &entries, const QString &key) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].key == key)
            return i;
    }
    return -1;
}

void ResumePositions::apply(QList<Entry> &entries, const Change &change) {
    const qsizetype at = indexOf(entries, change.key);
    if (at >= 0)
        entries.removeAt(at);
    if (change.milliseconds < 0)
        return;
    entries.prepend({change.key, change.milliseconds});
    while (entries.size() > Capacity)
        entries.removeLast();
}

double ResumePositions::position(const QString &key) {
    refresh();
    const qsizetype at = indexOf(m_entries, key);
    return at < 0 ? -1.0 : double(m_entries[at].milliseconds) / 1000.0;
}

void ResumePositions::remember(const QString &key, double seconds) {
    refresh();
    const qint64 ms = qMax<qint64>(0, qRound64(seconds * 1000.0));
    if (!m_entries.isEmpty() && m_entries[0].key == key && m_entries[0].milliseconds == ms)
        return;
    m_changes.append({key, ms});
    apply(m_entries, m_changes.last());
}

void ResumePositions::forget(const QString &key) {
    refresh();
    if (indexOf(m_entries, key) < 0)
        return;
    m_changes.append({key, -1});
    apply(m_entries, m_changes.last());
}

bool ResumePositions::save(QString *error) {
    refresh();
    if (m_changes.isEmpty() && !m_unreadable)
        return true;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    if (!MakePrivateFolder(QFileInfo(m_filePath).path(), &why))
        return fail(QCoreApplication::translate("ResumePositions", "cannot make the folder: %1").arg(why));
    // One player at a time from the read to the rename.
    FileLock lock(lockPath());
    if (!lock.lock(LockTimeoutMs, &why))
        return fail(QCoreApplication::translate("ResumePositions", "cannot lock %1: %2").arg(lock.path(), why));
    QList<Entry> merged;
    if (read(&merged, &why) == Disk::Unreadable) {
        QString aside;
        if (!MoveAside(m_filePath, &aside, &why))
            return fail(
                QCoreApplication::translate("ResumePositions", "cannot move the unreadable file aside: %1").arg(why));
        qCWarning(lcComponents, "moved the unreadable resume positions %s aside to %s", qUtf8Printable(m_filePath),
                  qUtf8Printable(aside));
        merged.clear();
    }
    for (const Change &change : std::as_const(m_changes))
        apply(merged, change);
    QByteArray bytes = kHeader + '\n';
    for (const Entry &entry : std::as_const(merged)) {
        const QByteArray line = QByteArray::number(entry.milliseconds) + '\t' + encodeKey(entry.key) + '\n';
        // Never more than the reader takes back: the oldest give way.
        if (bytes.size() + line.size() > MaxFileBytes)
            break;
        bytes += line;
    }
    if (!WritePrivateFileAtomically(m_filePath, bytes, &why))
        return fail(why);
    m_entries = std::move(merged);
    m_changes.clear();
    m_unreadable = false;
    m_stamp = StampOf(m_filePath);
    return true;
}
