// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SafeFile.h"

#include <functional>

// The reading half of ReadRegularFile, for each host's back end: reads an open
// regular file of sizeNow bytes (by its stamp) through read(buffer, room,
// error), which returns the bytes read, 0 at the end or -1 with error set.
// A file larger than maxBytes, now or by the time it is read, is TooLarge.
FileRead ReadBounded(qint64 sizeNow, qint64 maxBytes, const std::function<qint64(char *, qint64, QString *)> &read);
