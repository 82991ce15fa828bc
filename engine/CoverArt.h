// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>

// The picture of a song: the one embedded in it, else the first picture file
// beside it that decodes. Read here rather than by mpv, which decodes it at
// its full size on its core thread and keeps it (a 16000×16000 cover froze
// every call for seconds and held gigabytes), and waits for good for a cover
// that does not decode. Here it is read on a worker thread, at most MaxSide
// pixels a side (scaled while decoding where the format allows, refused
// where a format would first need more than MaxPixels at full size); a
// picture that does not decode is left out.
class CoverArt {
public:
    static constexpr int MaxSide = 512;
    static constexpr qint64 MaxPixels = 24'000'000;
    // Embedded pictures and picture files larger than this are not read.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    // Starts reading the cover of `medium` (its path's bytes) on the shared
    // pool; `files` are the picture files beside it, in the order to try.
    // The result is the cover as a PNG, empty when there is none.
    static QFuture<QByteArray> start(const QByteArray &medium, const QList<QByteArray> &files);

    // The same, here and now.
    static QImage read(const QByteArray &medium, const QList<QByteArray> &files);
    // A picture in memory, at most MaxSide a side; null when it does not decode.
    static QImage decode(const QByteArray &bytes);
    // The bytes of the picture embedded in `medium`, or none; empty too where
    // the host has no demuxer library to read it with.
    static QByteArray embedded(const QByteArray &medium);
};
