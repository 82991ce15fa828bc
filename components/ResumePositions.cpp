// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ResumePositions.h"

#include "foundation/LogCategories.h"
#include "platform/SafeFile.h"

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

void ResumePositions::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    const FileRead read = ReadRegularFile(m_filePath, MaxFileBytes);
    if (read.status == ReadStatus::Missing)
        return;
    const auto ignore = [&](const char *why) {
        qCWarning(lcComponents, "ignoring the resume positions in %s: %s; they will be replaced",
                  qUtf8Printable(m_filePath), why);
        m_entries.clear();
        m_dirty = true;
    };
    switch (read.status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::NotRegular:
        return ignore("not a regular file");
    case ReadStatus::TooLarge:
        return ignore("too large");
    default:
        return ignore(read.error.isEmpty() ? "cannot be read" : qPrintable(read.error));
    }
    QList<QByteArray> lines = read.bytes.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kHeader)
        return ignore("not a positions file");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype tab = line.indexOf('\t');
        bool number = false;
        const qint64 ms = tab > 0 ? line.left(tab).toLongLong(&number) : 0;
        const QByteArray encoded = line.mid(tab + 1);
        if (!number || ms < 0 || !isEncodedKey(encoded) || m_entries.size() >= Capacity)
            return ignore("damaged");
        const QString key = QFile::decodeName(QByteArray::fromPercentEncoding(encoded));
        if (indexOf(key) < 0)
            m_entries.append({key, ms});
    }
}

qsizetype ResumePositions::indexOf(const QString &key) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key)
            return i;
    }
    return -1;
}

double ResumePositions::position(const QString &key) {
    load();
    const qsizetype at = indexOf(key);
    return at < 0 ? -1.0 : double(m_entries[at].milliseconds) / 1000.0;
}

void ResumePositions::remember(const QString &key, double seconds) {
    load();
    const qint64 ms = qMax<qint64>(0, qRound64(seconds * 1000.0));
    const qsizetype at = indexOf(key);
    if (at == 0 && m_entries[0].milliseconds == ms)
        return;
    if (at >= 0)
        m_entries.removeAt(at);
    m_entries.prepend({key, ms});
    while (m_entries.size() > Capacity)
        m_entries.removeLast();
    m_dirty = true;
}

void ResumePositions::forget(const QString &key) {
    load();
    const qsizetype at = indexOf(key);
    if (at < 0)
        return;
    m_entries.removeAt(at);
    m_dirty = true;
}

bool ResumePositions::save(QString *error) {
    if (!m_dirty)
        return true;
    QByteArray bytes = kHeader + '\n';
    for (const Entry &entry : std::as_const(m_entries)) {
        const QByteArray line = QByteArray::number(entry.milliseconds) + '\t' + encodeKey(entry.key) + '\n';
        // Never more than the reader takes back: the oldest give way.
        if (bytes.size() + line.size() > MaxFileBytes)
            break;
        bytes += line;
    }
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.path())) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(info.path());
        return false;
    }
    // Anything else than a regular file there (a FIFO, a link to a device) is ours to replace; a folder is not.
    if ((info.exists() || info.isSymLink()) && !info.isFile() && !info.isDir())
        QFile::remove(m_filePath);
    if (!WriteFileAtomically(m_filePath, bytes, error))
        return false;
    m_dirty = false;
    return true;
}
