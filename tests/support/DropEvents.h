// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QWidget;

// Drops local files on a widget as the desktop delivers them: a drag
// entering, then the drop (an entry holding "://" goes as the URL it is).
// True when both were accepted.
bool DropFilesOn(QWidget *widget, const QStringList &paths);
