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
        m_lines[lines.first()] = line;
        for (qsizetype i = lines.size() - 1; i > 0; --i)
            removeLine(lines[i]);
        return;
    }
    const qsizetype point = insertionPoint();
    if (point >= 0) {
        if (point == m_lines.size())
            m_finalNewline = true;
        m_lines.insert(point, line);
        return;
    }
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QByteArray());
    m_lines.append('[' + kGroup + ']');
    m_lines.append(line);
    m_finalNewline = true;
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
