// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathBytes.h"

namespace {

constexpr char32_t kEscapeBase = 0xF700;
constexpr char32_t kEscapeFirst = kEscapeBase + 0x80;
constexpr char32_t kEscapeLast = kEscapeBase + 0xFF;

bool isEscape(char32_t c) {
    return c >= kEscapeFirst && c <= kEscapeLast;
}

bool isContinuation(uchar c) {
    return (c & 0xC0) == 0x80;
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The length of the valid UTF-8 character at `at` and its code point; 0 when
// the bytes there are not one (overlong forms, surrogates and beyond U+10FFFF included).
int utf8Character(QByteArrayView bytes, qsizetype at, char32_t *code) {
    const uchar lead = uchar(bytes[at]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const uchar next = uchar(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

void appendUtf8(QByteArray &out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString PathFromBytes(QByteArrayView bytes) {
    // Most names are ASCII, which every reading agrees on.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = utf8Character(bytes, i, &code);
        if (length == 0 || isEscape(code)) {
            path.append(QChar(char16_t(kEscapeBase + uchar(bytes[i]))));
            ++i;
            continue;
        }
        if (code < 0x10000) {
            path.append(QChar(char16_t(code)));
        } else {
            path.append(QChar(QChar::highSurrogate(code)));
            path.append(QChar(QChar::lowSurrogate(code)));
        }
        i += length;
    }
    return path;
}

QByteArray PathToBytes(const QString &path) {
    if (isAscii(path))
        return path.toLatin1();
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        char32_t c = path[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), path[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter; // a lone half names nothing
        }
        if (isEscape(c))
            bytes.append(char(c - kEscapeBase));
        else
            appendUtf8(bytes, c);
    }
    return bytes;
}

bool PathHasRawBytes(const QString &path) {
    for (const QChar c : path) {
        if (isEscape(c.unicode()))
            return true;
    }
    return false;
}

QString PathDisplayText(const QString &path) {
    if (!PathHasRawBytes(path))
        return path;
    QString shown = path;
    for (QChar &c : shown) {
        if (isEscape(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

QString PathFromFileUrl(const QUrl &url) {
    return PathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl FileUrlFromPath(const QString &path) {
    return QUrl::fromEncoded("file://" + PathToBytes(path).toPercentEncoding("/"));
}
