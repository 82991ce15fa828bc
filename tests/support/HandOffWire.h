// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The hand-off socket spoken by hand, for tests that send what no later start would.
namespace HandOffWire {

// One length-prefixed field of a request.
QByteArray field(const QByteArray &bytes);
// Connects, writes the bytes and waits for the reply byte or the end of the
// connection; 0 when none came.
char exchange(const QString &socketPath, const QByteArray &bytes);

} // namespace HandOffWire
