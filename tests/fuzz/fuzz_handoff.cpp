// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-off decoder against any bytes a local client may send. Besides not
// crashing: a whole request is the one encoding of what it carries; every cut
// of it asks for more bytes (the server waits for them) and no cut of a
// malformed stream turns into a request later; and any three texts survive
// the trip through encode and decode.
#include "handoff/HandOffProtocol.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>

using HandOffProtocol::DecodeResult;

namespace {

const char *name(DecodeResult result) {
    switch (result) {
    case DecodeResult::Incomplete:
        return "Incomplete";
    case DecodeResult::Complete:
        return "Complete";
    case DecodeResult::Malformed:
        return "Malformed";
    }
    return "?";
}

void checkStream(const QByteArray &buffer, qsizetype cut) {
    HandOffRequest request;
    const DecodeResult whole = HandOffProtocol::decode(buffer, request);
    HandOffRequest partial;
    const DecodeResult front = HandOffProtocol::decode(buffer.left(cut), partial);
    if (whole == DecodeResult::Complete) {
        FUZZ_CHECK(HandOffProtocol::encode(request) == buffer, fuzzShow(buffer));
        if (cut < buffer.size())
            FUZZ_CHECK(front == DecodeResult::Incomplete,
                       QStringLiteral("cut at %1 gives %2: ").arg(cut).arg(name(front)) + fuzzShow(buffer));
    }
    if (front == DecodeResult::Malformed)
        FUZZ_CHECK(whole == DecodeResult::Malformed,
                   QStringLiteral("cut at %1 was refused: ").arg(cut) + fuzzShow(buffer));
}

void checkRoundTrip(const QByteArray &bytes, bool exactPath) {
    const qsizetype a = bytes.isEmpty() ? 0 : uchar(bytes[0]) % (bytes.size() + 1);
    const qsizetype b = bytes.size() < 2 ? a : a + uchar(bytes[1]) % (bytes.size() - a + 1);
    const HandOffRequest sent{QString::fromUtf8(bytes.left(a)), QString::fromUtf8(bytes.mid(a, b - a)),
                              QString::fromUtf8(bytes.mid(b)), exactPath};
    HandOffRequest received;
    const QByteArray wire = HandOffProtocol::encode(sent);
    FUZZ_CHECK(HandOffProtocol::decode(wire, received) == DecodeResult::Complete, fuzzShow(wire));
    FUZZ_CHECK(received.windowClass == sent.windowClass && received.caption == sent.caption &&
                   received.text == sent.text && received.exactPath == sent.exactPath,
               fuzzShow(wire));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray buffer(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    checkStream(buffer, data[0] % (buffer.size() + 1));
    checkStream(buffer, qMax<qsizetype>(0, buffer.size() - 1));
    checkRoundTrip(buffer, (data[0] & 1) != 0);
    return 0;
}
