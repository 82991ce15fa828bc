// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/HandOffProtocol.h"

#include <QtEndian>

namespace HandOffProtocol {

namespace {

constexpr char kMagic[4] = {'Z', 'H', 'O', '1'};
constexpr qsizetype kHeader = 5;

void appendField(QByteArray &out, const QString &field) {
    const QByteArray utf8 = field.toUtf8();
    char size[4];
    qToBigEndian(quint32(utf8.size()), size);
    out.append(size, 4);
    out.append(utf8);
}

// Reads one field at `offset`; Incomplete until all its bytes are there.
DecodeResult readField(const QByteArray &buffer, qsizetype &offset, QString &field) {
    if (buffer.size() - offset < 4)
        return DecodeResult::Incomplete;
    const quint32 size = qFromBigEndian<quint32>(buffer.constData() + offset);
    if (size > quint32(kMaxRequestBytes))
        return DecodeResult::Malformed;
    if (buffer.size() - offset - 4 < qsizetype(size))
        return DecodeResult::Incomplete;
    const QByteArray bytes = buffer.mid(offset + 4, size);
    field = QString::fromUtf8(bytes);
    if (field.toUtf8() != bytes) // not UTF-8: refuse rather than guess
        return DecodeResult::Malformed;
    offset += 4 + size;
    return DecodeResult::Complete;
}

} // namespace

QByteArray encode(const HandOffRequest &request) {
    QByteArray out(kMagic, 4);
    out.append(char(request.exactPath ? 1 : 0));
    appendField(out, request.windowClass);
    appendField(out, request.caption);
    appendField(out, request.text);
    return out;
}

DecodeResult decode(const QByteArray &buffer, HandOffRequest &request) {
    const qsizetype magicBytes = qMin<qsizetype>(buffer.size(), 4);
    if (memcmp(buffer.constData(), kMagic, size_t(magicBytes)) != 0)
        return DecodeResult::Malformed;
    if (buffer.size() < kHeader)
        return DecodeResult::Incomplete;
    const char flags = buffer[4];
    if ((flags & ~1) != 0)
        return DecodeResult::Malformed;
    HandOffRequest decoded;
    decoded.exactPath = (flags & 1) != 0;
    qsizetype offset = kHeader;
    for (QString *field : {&decoded.windowClass, &decoded.caption, &decoded.text}) {
        const DecodeResult result = readField(buffer, offset, *field);
        if (result != DecodeResult::Complete)
            return result;
    }
    if (offset > kMaxRequestBytes)
        return DecodeResult::Malformed;
    if (offset != buffer.size())
        return DecodeResult::Malformed; // one request per connection
    request = decoded;
    return DecodeResult::Complete;
}

} // namespace HandOffProtocol
