// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Media made by the tests themselves.
namespace TestMedia {

// A mono 16-bit PCM WAV of a sine tone; returns the path, or "" on failure.
QString makeWav(const QString &path, double seconds, int frequency = 440, int sampleRate = 8000);

// A clip from ffmpeg's generators (testsrc picture, sine sound when withAudio);
// returns the path, or "" when ffmpeg is missing or fails.
QString makeVideo(const QString &path, int width, int height, double seconds, bool withAudio = false);

// A file with exactly these bytes.
QString makeFile(const QString &path, const QByteArray &bytes);

} // namespace TestMedia
