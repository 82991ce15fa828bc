#include "components/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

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
    return QString::fromUtf8(bytes);
}

QByteArray TIniFile::escapeValue(const QString &value) {
    QByteArray out("\"");
    // A leading "@" means a typed value to QSettings; doubling it keeps the text.
    if (value.startsWith(QLatin1Char('@')))
        out.append('@');
    // QSettings reads every hex digit after "\x": a digit right after such an escape is escaped too.
    bool afterHexEscape = false;
    for (const char c : value.toUtf8()) {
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
        QString text = QString::fromUtf8(trimmed);
        return text.startsWith(QStringLiteral("@@")) ? text.mid(1) : text;
    }
    QString out;
    QByteArray pending;
    const auto flush = [&] {
        out += QString::fromUtf8(pending);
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

TIniFile TIniFile::parse(const QByteArray &text) {
    TIniFile file;
    // Where each section and value stands, so that a file of many lines reads
    // in linear time (a search per line made a 500 KB file take seconds).
    QHash<QString, qsizetype> sectionAt;
    QList<QHash<QString, qsizetype>> valueAt;
    qsizetype current = -1;
    for (QByteArrayView line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close < 0) {
                current = -1;
                continue;
            }
            const QString name = unescapeKey(line.sliced(1, close - 1));
            auto found = sectionAt.constFind(name);
            if (found == sectionAt.cend()) {
                found = sectionAt.insert(name, file.m_sections.size());
                file.m_sections.append({name, {}});
                valueAt.emplaceBack();
            }
            current = *found;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (current < 0 || equals <= 0)
            continue; // values outside a section, or lines without a name, are not ours
        const QString name = unescapeKey(line.first(equals).trimmed());
        const QString value = unescapeValue(line.sliced(equals + 1));
        QList<QPair<QString, QString>> &values = file.m_sections[current].values;
        QHash<QString, qsizetype> &at = valueAt[current];
        if (const auto found = at.constFind(name); found != at.cend()) {
            values[*found].second = value; // a name met again: the last one counts
        } else {
            at.insert(name, values.size());
            values.append({name, value});
        }
    }
    return file;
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

TIniFile TIniFile::load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

bool TIniFile::save(const QString &path) const {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = serialize();
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

TIniFile::Section *TIniFile::find(const QString &section) {
    for (Section &s : m_sections) {
        if (s.name == section)
            return &s;
    }
    return nullptr;
}

const TIniFile::Section *TIniFile::find(const QString &section) const {
    for (const Section &s : m_sections) {
        if (s.name == section)
            return &s;
    }
    return nullptr;
}

bool TIniFile::hasSection(const QString &section) const {
    return find(section) != nullptr;
}

bool TIniFile::contains(const QString &section, const QString &name) const {
    return !value(section, name).isNull();
}

QString TIniFile::value(const QString &section, const QString &name) const {
    if (const Section *s = find(section)) {
        for (const auto &[key, value] : s->values) {
            if (key == name)
                return value.isNull() ? QStringLiteral("") : value;
        }
    }
    return QString();
}

void TIniFile::setValue(const QString &section, const QString &name, const QString &value) {
    Section *s = find(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (auto &entry : s->values) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    s->values.append({name, value});
}

void TIniFile::remove(const QString &section, const QString &name) {
    if (Section *s = find(section)) {
        s->values.removeIf([&](const QPair<QString, QString> &entry) { return entry.first == name; });
    }
}
