// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

bool plainKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// U+FEFF is text inside a key or value: fromUtf8() would drop it at the start of a piece.
QString fromUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

QByteArray TIniFile::escapeKey(const QString &key) {
    QByteArray out;
    for (const char c : key.toUtf8()) {
        if (plainKeyChar(c)) {
            out.append(c);
        } else {
            out.append('%');
            out.append(QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper());
        }
    }
    return out;
}

QString TIniFile::unescapeKey(QByteArrayView key) {
    QByteArray bytes;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] == '%' && i + 2 < key.size() + 0 && hexDigit(key[i + 1]) >= 0 && hexDigit(key[i + 2]) >= 0) {
            bytes.append(char(hexDigit(key[i + 1]) * 16 + hexDigit(key[i + 2])));
            i += 2;
        } else {
            bytes.append(key[i]);
        }
    }
    return fromUtf8(bytes);
}

QByteArray TIniFile::escapeValue(const QString &value) {
    QByteArray out("\"");
    // A leading "@" means a typed value to QSettings; doubling it keeps the text.
    if (value.startsWith(QLatin1Char('@')))
        out.append('@');
    // QSettings reads every hex digit after "\x": a digit right after such an escape is escaped too.
    bool afterHexEscape = false;
    const QByteArray bytes = value.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // QSettings drops a raw U+FEFF where a piece of text begins; escaped it keeps it.
        if (QByteArrayView(bytes).sliced(i).startsWith("\xef\xbb\xbf")) {
            out.append("\\xfeff");
            afterHexEscape = true;
            i += 2;
            continue;
        }
        if (afterHexEscape && hexDigit(c) >= 0) {
            out.append("\\x").append(QByteArray::number(uchar(c), 16).rightJustified(4, '0'));
            continue;
        }
        afterHexEscape = false;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (uchar(c) < 0x20) {
                out.append("\\x").append(QByteArray::number(uchar(c), 16).rightJustified(4, '0'));
                afterHexEscape = true;
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
    return out;
}

QString TIniFile::unescapeValue(QByteArrayView raw) {
    const QByteArray trimmed = raw.trimmed().toByteArray();
    if (!trimmed.startsWith('"')) {
        QString text = fromUtf8(trimmed);
        return text.startsWith(QStringLiteral("@@")) ? text.mid(1) : text;
    }
    QString out;
    QByteArray pending;
    const auto flush = [&] {
        out += fromUtf8(pending);
        pending.clear();
    };
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c == '"')
            break;
        if (c != '\\' || i + 1 >= trimmed.size()) {
            pending.append(c);
            continue;
        }
        const char e = trimmed[++i];
        switch (e) {
        case 'n':
            pending.append('\n');
            break;
        case 'r':
            pending.append('\r');
            break;
        case 't':
            pending.append('\t');
            break;
        case 'x': {
            char16_t code = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < trimmed.size() && hexDigit(trimmed[i + 1]) >= 0) {
                code = char16_t(code * 16 + hexDigit(trimmed[++i]));
                ++digits;
            }
            flush();
            out += QChar(code);
            break;
        }
        default:
            pending.append(e);
            break;
        }
    }
    flush();
    return out.startsWith(QStringLiteral("@@")) ? out.mid(1) : out;
}

namespace {

// The lines as every reader of the file takes them: a leading byte order mark
// skipped (as QSettings does), blank and comment lines passed over. A section
// header gives its raw name, or nothing when it is broken; a name=value line
// gives its raw name and value; other lines are not ours.
template<typename OnSection, typename OnValue>
void walkLines(QByteArrayView text, OnSection onSection, OnValue onValue) {
    if (text.startsWith("\xef\xbb\xbf"))
        text = text.sliced(3);
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            onSection(close < 0 ? std::optional<QByteArrayView>() : line.sliced(1, close - 1));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            onValue(line.first(equals).trimmed(), line.sliced(equals + 1));
    }
}

} // namespace

TIniFile TIniFile::parse(const QByteArray &bytes) {
    TIniFile file;
    qsizetype current = -1;
    walkLines(
        bytes,
        [&](std::optional<QByteArrayView> header) {
            if (!header) {
                current = -1;
                return;
            }
            const QString name = unescapeKey(*header);
            current = file.sectionIndex(name);
            if (current < 0) {
                current = file.m_sections.size();
                file.m_sectionAt.insert(name, current);
                file.m_sections.append({name, {}});
                file.m_valueAt.emplaceBack();
            }
        },
        [&](QByteArrayView key, QByteArrayView raw) {
            if (current < 0)
                return; // values outside a section are not ours
            const QString name = unescapeKey(key);
            const QString value = unescapeValue(raw);
            QList<QPair<QString, QString>> &values = file.m_sections[current].values;
            QHash<QString, qsizetype> &at = file.m_valueAt[current];
            if (const auto found = at.constFind(name); found != at.cend()) {
                values[*found].second = value; // a name met again: the last one counts
            } else {
                at.insert(name, values.size());
                values.append({name, value});
            }
        });
    return file;
}

QString TIniFile::lookup(const QByteArray &bytes, const QString &section, const QString &name) {
    // Keys are compared as stored where they can be: only escaped or non-ASCII
    // ones need decoding to be compared as parse() would.
    const QByteArray plainName = name.toUtf8();
    const auto sameName = [&](QByteArrayView key) {
        const bool needsDecoding =
            std::any_of(key.cbegin(), key.cend(), [](char c) { return c == '%' || uchar(c) >= 0x80; });
        return needsDecoding ? unescapeKey(key) == name : key == QByteArrayView(plainName);
    };
    bool inSection = false;
    QString found;
    walkLines(
        bytes, [&](std::optional<QByteArrayView> header) { inSection = header && unescapeKey(*header) == section; },
        [&](QByteArrayView key, QByteArrayView raw) {
            if (!inSection || !sameName(key))
                return;
            found = unescapeValue(raw); // a name met again: the last one counts
            if (found.isNull())
                found = QStringLiteral("");
        });
    return found;
}

QByteArray TIniFile::serialize() const {
    QByteArray out;
    for (const Section &section : m_sections) {
        if (!out.isEmpty())
            out.append('\n');
        out.append('[').append(escapeKey(section.name)).append("]\n");
        for (const auto &[name, value] : section.values)
            out.append(escapeKey(name)).append('=').append(escapeValue(value)).append('\n');
    }
    return out;
}

TIniFile TIniFile::load(const QString &path, ReadStatus *status) {
    // Never blocks on a FIFO, never reads a device or an endless file.
    FileRead read = ReadRegularFile(path, kMaxFileBytes);
    if (status)
        *status = read.status;
    if (read.status != ReadStatus::Ok)
        return {};
    return parse(read.bytes);
}

bool TIniFile::save(const QString &path, QString *error, FileStamp *written) const {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder");
        return false;
    }
    return WriteFileAtomically(path, serialize(), error, written);
}

qsizetype TIniFile::sectionIndex(const QString &section) const {
    return m_sectionAt.value(section, -1);
}

TIniFile::Section *TIniFile::find(const QString &section) {
    const qsizetype at = sectionIndex(section);
    return at < 0 ? nullptr : &m_sections[at];
}

const TIniFile::Section *TIniFile::find(const QString &section) const {
    const qsizetype at = sectionIndex(section);
    return at < 0 ? nullptr : &m_sections[at];
}

void TIniFile::reindex(qsizetype section) {
    QHash<QString, qsizetype> &at = m_valueAt[section];
    at.clear();
    const QList<QPair<QString, QString>> &values = m_sections[section].values;
    for (qsizetype i = 0; i < values.size(); ++i)
        at.insert(values[i].first, i);
}

bool TIniFile::hasSection(const QString &section) const {
    return find(section) != nullptr;
}

bool TIniFile::contains(const QString &section, const QString &name) const {
    return !value(section, name).isNull();
}

QString TIniFile::value(const QString &section, const QString &name) const {
    const qsizetype s = sectionIndex(section);
    if (s < 0)
        return QString();
    const qsizetype at = m_valueAt[s].value(name, -1);
    if (at < 0)
        return QString();
    const QString &value = m_sections[s].values[at].second;
    return value.isNull() ? QStringLiteral("") : value;
}

void TIniFile::setValue(const QString &section, const QString &name, const QString &value) {
    qsizetype s = sectionIndex(section);
    if (s < 0) {
        s = m_sections.size();
        m_sectionAt.insert(section, s);
        m_sections.append({section, {}});
        m_valueAt.emplaceBack();
    }
    QList<QPair<QString, QString>> &values = m_sections[s].values;
    QHash<QString, qsizetype> &at = m_valueAt[s];
    if (const auto found = at.constFind(name); found != at.cend()) {
        values[*found].second = value;
        return;
    }
    at.insert(name, values.size());
    values.append({name, value});
}

void TIniFile::remove(const QString &section, const QString &name) {
    const qsizetype s = sectionIndex(section);
    if (s < 0 || !m_valueAt[s].contains(name))
        return;
    m_sections[s].values.removeAt(m_valueAt[s].value(name));
    reindex(s);
}
