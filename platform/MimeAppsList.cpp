// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeAppsList.h"

namespace {

const QByteArray kGroup = QByteArrayLiteral("Default Applications");

// The blanks GLib's key-file reader skips around keys and before a line
// (a vertical tab is none), so that lines read here as desktop clients read them.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

QByteArray leftTrimmed(const QByteArray &line) {
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return line.mid(i);
}

QByteArray rightTrimmed(const QByteArray &text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

// The group a header line opens, or nullopt for any other line.
std::optional<QByteArray> groupOf(const QByteArray &line) {
    const QByteArray text = leftTrimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype end = text.indexOf(']');
    return end < 0 ? text.mid(1).trimmed() : text.mid(1, end - 1);
}

bool isComment(const QByteArray &line) {
    return leftTrimmed(line).startsWith('#');
}

// The key of an entry line, or an empty array.
QByteArray keyOf(const QByteArray &line) {
    if (isComment(line))
        return {};
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : rightTrimmed(leftTrimmed(line.left(eq)));
}

// An entry is one line: of a value with a line break (a backup from a damaged
// settings file, say) only the first line is written, so it adds no lines.
QByteArray firstLine(const QByteArray &value) {
    qsizetype end = 0;
    while (end < value.size() && value[end] != '\n' && value[end] != '\r' && value[end] != '\0')
        ++end;
    return value.left(end);
}

} // namespace

TMimeAppsList::TMimeAppsList(const QByteArray &contents) : m_original(contents) {
    setLines(contents);
}

void TMimeAppsList::setLines(const QByteArray &contents) {
    m_lines.clear();
    m_finalNewline = false;
    if (contents.isEmpty())
        return;
    m_lines = contents.split('\n');
    m_finalNewline = contents.endsWith('\n');
    if (m_finalNewline)
        m_lines.removeLast();
}

QByteArray TMimeAppsList::Contents() const {
    QByteArray out = m_lines.join('\n');
    if (m_finalNewline && !m_lines.isEmpty())
        out += '\n';
    return out;
}

QList<qsizetype> TMimeAppsList::entryLines(const QByteArray &type) const {
    QList<qsizetype> found;
    bool inGroup = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (const auto group = groupOf(m_lines[i])) {
            inGroup = *group == kGroup;
            continue;
        }
        if (inGroup && keyOf(m_lines[i]) == type)
            found.append(i);
    }
    return found;
}

std::optional<QString> TMimeAppsList::Default(const QString &type) const {
    const QList<qsizetype> lines = entryLines(type.toUtf8());
    if (lines.isEmpty())
        return std::nullopt;
    const QByteArray &line = m_lines[lines.last()];
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
}

// After the last entry of the first [Default Applications] group, or -1 when there is none.
qsizetype TMimeAppsList::insertionPoint() const {
    qsizetype point = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (const auto group = groupOf(m_lines[i])) {
            if (point >= 0)
                break;
            inGroup = *group == kGroup;
            if (inGroup)
                point = i + 1;
            continue;
        }
        if (inGroup && !keyOf(m_lines[i]).isEmpty())
            point = i + 1;
    }
    return point;
}

void TMimeAppsList::SetDefault(const QString &type, const QString &value) {
    const QByteArray key = type.toUtf8();
    const QByteArray line = key + '=' + firstLine(value.toUtf8());
    const QList<qsizetype> lines = entryLines(key);
    if (!lines.isEmpty()) {
        // The line keeps its own end, as an inserted one takes its neighbour's.
        m_lines[lines.first()] = line + (m_lines[lines.first()].endsWith('\r') ? "\r" : "");
        for (qsizetype i = lines.size() - 1; i > 0; --i)
            removeLine(lines[i]);
        return;
    }
    const qsizetype point = insertionPoint();
    if (point == m_lines.size())
        m_finalNewline = true;
    insertLine(key, firstLine(value.toUtf8()));
}

// After the group's last entry, ending as the line before it ends; a group is
// made at the end when there is none, and what that added is kept as the tail.
void TMimeAppsList::insertLine(const QByteArray &key, const QByteArray &value) {
    const qsizetype point = insertionPoint();
    if (point >= 0) {
        const bool carriageReturn = point > 0 && m_lines[point - 1].endsWith('\r');
        m_lines.insert(point, key + '=' + value + (carriageReturn ? "\r" : ""));
        return;
    }
    const QByteArray before = Contents();
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QByteArray());
    m_lines.append('[' + kGroup + ']');
    m_finalNewline = true;
    const QByteArray after = Contents();
    if (m_addedTail.isEmpty() && after.startsWith(before))
        m_addedTail = after.mid(before.size());
    m_lines.append(key + '=' + value);
}

bool TMimeAppsList::Names(const QString &id) const {
    bool inGroup = false;
    for (const QByteArray &line : m_lines) {
        if (const auto group = groupOf(line)) {
            inGroup = *group == kGroup;
            continue;
        }
        if (inGroup && !keyOf(line).isEmpty() && FirstId(QString::fromUtf8(line.mid(line.indexOf('=') + 1))) == id)
            return true;
    }
    return false;
}

QList<QByteArray> TMimeAppsList::EntryLines(const QString &type) const {
    QList<QByteArray> lines;
    for (const qsizetype i : entryLines(type.toUtf8()))
        lines.append(m_lines[i]);
    return lines;
}

void TMimeAppsList::Take(const QString &type, const QString &value, bool insert) {
    const QByteArray key = type.toUtf8();
    const QByteArray written = firstLine(value.toUtf8());
    const QList<qsizetype> lines = entryLines(key);
    for (const qsizetype i : lines)
        m_lines[i] = key + '=' + written + (m_lines[i].endsWith('\r') ? "\r" : "");
    if (lines.isEmpty() && insert)
        insertLine(key, written);
}

void TMimeAppsList::GiveBack(const QString &type, const QList<QByteArray> &original, const QString &id) {
    QList<qsizetype> ours;
    for (const qsizetype i : entryLines(type.toUtf8())) {
        const QByteArray &line = m_lines[i];
        if (FirstId(QString::fromUtf8(line.mid(line.indexOf('=') + 1))) == id)
            ours.append(i);
    }
    // In order, line for line; entries of ours beyond the originals were added.
    for (qsizetype n = ours.size() - 1; n >= 0; --n) {
        if (n < original.size()) {
            // A kept line is one line, whatever the store gave back.
            const qsizetype end = original[n].indexOf('\n');
            m_lines[ours[n]] = end < 0 ? original[n] : original[n].left(end);
        } else {
            m_lines.removeAt(ours[n]);
        }
    }
}

void TMimeAppsList::RemoveTail(const QByteArray &tail) {
    const QByteArray contents = Contents();
    if (tail.isEmpty() || !contents.endsWith(tail))
        return;
    setLines(contents.chopped(tail.size()));
    m_addedTail.clear();
}

void TMimeAppsList::RemoveDefault(const QString &type) {
    const QList<qsizetype> lines = entryLines(type.toUtf8());
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        removeLine(lines[i]);
}

void TMimeAppsList::removeLine(qsizetype index) {
    // The line before a removed last line keeps the break that followed it
    // ("\r\n" split in two would leave a group header that ends in "\r").
    if (index == m_lines.size() - 1)
        m_finalNewline = true;
    m_lines.removeAt(index);
}

QString TMimeAppsList::FirstId(const QString &value) {
    for (const QString &id : value.split(QLatin1Char(';'))) {
        if (!id.trimmed().isEmpty())
            return id.trimmed();
    }
    return {};
}
