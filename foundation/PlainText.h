// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Text from media and names from outside (tags, file names, track titles),
// made safe to show: it is never markup, never more than one line, and its
// direction marks stay inside it.

// One line: line and paragraph breaks, tabs and other control characters
// become spaces.
QString PlainLine(const QString &text);

// PlainLine, wrapped in a first-strong isolate, so a right-to-left override
// (or a right-to-left script) inside it cannot reorder what stands beside it.
// Isolate marks of its own are dropped: an unmatched one would end the wrap.
QString IsolatedField(const QString &text);

// PlainLine, isolated only where it carries direction marks of its own.
QString IsolatedWhereNeeded(const QString &text);

// Text for a tool tip, which Qt shows as rich text when it looks like markup:
// such text gets an invisible word joiner after each "<" and "&", so it
// shows as it reads (on a desktop's own tray too, where the tip goes as text).
QString PlainTip(const QString &text);
