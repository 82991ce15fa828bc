// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BoundedRead.h"

FileRead ReadBounded(qint64 sizeNow, qint64 maxBytes, const std::function<qint64(char *, qint64, QString *)> &read) {
    FileRead result;
    const auto tooLarge = [&result] {
        result.status = ReadStatus::TooLarge;
        result.error = QStringLiteral("file too large");
        return result;
    };
    if (sizeNow > maxBytes)
        return tooLarge();
    // Room for what the file holds now and a little more, so the end shows without
    // doubling the buffer; a file that grows while being read is still cut at the bound.
    QByteArray bytes;
    bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, sizeNow + 4096)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= maxBytes + 1)
                break;
            bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, qMax<qint64>(done * 2, 4096))));
        }
        const qint64 n = read(bytes.data() + done, bytes.size() - done, &result.error);
        if (n < 0) {
            result.status = ReadStatus::Failed;
            return result;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes)
        return tooLarge();
    bytes.truncate(qsizetype(done));
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}
