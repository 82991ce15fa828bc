// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A mono 16-bit PCM WAV file of a tone (a frequency of 0: silence): the
// Windows set makes its media itself, as ffmpeg does not run under Wine.
QByteArray WaveFile(double seconds, double frequency, int rate = 8000);
