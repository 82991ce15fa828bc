// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/WindowMessages.h"

#include <QHash>
#include <QMap>

namespace {

struct AtomEntry {
    QString text;
    int references = 0;
};

QHash<QString, quint32> &registeredMessages() {
    static QHash<QString, quint32> table;
    return table;
}

QMap<quint16, AtomEntry> &atoms() {
    static QMap<quint16, AtomEntry> table;
    return table;
}

constexpr quint32 kFirstRegisteredMessage = 0xC000;
constexpr quint16 kFirstAtom = 0xC000;

} // namespace

quint32 RegisterWindowMessage(const QString &name) {
    auto &table = registeredMessages();
    const QString folded = name.toCaseFolded();
    auto it = table.constFind(folded);
    if (it != table.constEnd())
        return it.value();
    const quint32 number = kFirstRegisteredMessage + quint32(table.size());
    table.insert(folded, number);
    return number;
}

quint16 GlobalAddAtom(const QString &text) {
    if (text.isEmpty())
        return 0;
    auto &table = atoms();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->text.compare(text, Qt::CaseInsensitive) == 0) {
            ++it->references;
            return it.key();
        }
    }
    for (quint32 candidate = kFirstAtom; candidate <= 0xFFFF; ++candidate) {
        const quint16 atom = quint16(candidate);
        if (!table.contains(atom)) {
            table.insert(atom, AtomEntry{text, 1});
            return atom;
        }
    }
    return 0; // the table is full
}

bool GlobalGetAtomName(quint16 atom, QString &text) {
    const auto &table = atoms();
    auto it = table.constFind(atom);
    if (it == table.constEnd()) {
        text.clear();
        return false;
    }
    text = it->text;
    return true;
}

void GlobalDeleteAtom(quint16 atom) {
    auto &table = atoms();
    auto it = table.find(atom);
    if (it == table.end())
        return;
    if (--it->references <= 0)
        table.erase(it);
}

int GlobalAtomCount() {
    return int(atoms().size());
}
