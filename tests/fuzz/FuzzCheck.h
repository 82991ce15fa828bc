// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken property is a finding: say which, then abort so libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property broken at %s:%d: %s\n  %s\n", __FILE__, __LINE__, #condition,               \
                         qPrintable(QString(what)));                                                                   \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Printable form of bytes for a finding's message.
inline QString fuzzShow(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.left(400).toPercentEncoding(" /=[]#;.-_"));
}
inline QString fuzzShow(const QString &text) {
    return fuzzShow(text.toUtf8());
}
