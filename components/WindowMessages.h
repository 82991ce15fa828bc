// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The message record a window hook sees before its window: message number and
// the two parameters, and the result the handler leaves.
struct TMessage {
    quint32 Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

// A window that takes messages sent to it (its hook first, then itself).
class TMessageWindow {
public:
    virtual ~TMessageWindow() = default;
    virtual qintptr Perform(quint32 msg, quintptr wParam, qintptr lParam) = 0;
};

// Registered message numbers: the same name gives the same number in this
// process, always at or above 0xC000 so they never meet a built-in one.
quint32 RegisterWindowMessage(const QString &name);

// The process's atom table: a reference-counted table of texts named by 16-bit
// numbers. The same text (case ignored) gives the same atom and one more
// reference; each delete drops one. Texts of any length are kept whole.
quint16 GlobalAddAtom(const QString &text);
// False (and an empty text) when the atom is unknown.
bool GlobalGetAtomName(quint16 atom, QString &text);
void GlobalDeleteAtom(quint16 atom);
// Atoms with at least one reference; tests use it to see none is left behind.
int GlobalAtomCount();
