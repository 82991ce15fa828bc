#pragma once

#include <QString>
#include <QStringList>

// A play list held two ways: the lines of its file as read (ListLines) and the
// flat, ordered list of the media files they name and that exist (the items).
class TPlayList {
public:
    TPlayList() = default;

    QString ListFileName;
    QString BaseDir;
    QStringList ListLines;

    int Count() const { return int(m_items.size()); }
    const QString &operator[](int index) const { return m_items[index]; }
    const QStringList &Items() const { return m_items; }
    void Add(const QString &item) { m_items.append(item); }
    // Clears the items; ListLines, ListFileName and BaseDir stay.
    void Clear() { m_items.clear(); }

    // Rebuilds the items from ListLines against BaseDir (from ListFileName).
    void Expand();

private:
    QStringList m_items;
};

// Reads a play list file by the format's rules; throws EZendrelError
// "Cannot open file <path>" when it cannot be read.
QStringList ReadPlayListFile(const QString &path);

void AddEntries(const QString &baseDir, TPlayList &list, const QStringList &lines);

// The folder part of a path, up to and including its last separator, or "".
QString ExtractDirPart(const QString &path);
// What follows the last separator, or the whole path: an item's display form.
QString ExtractNamePart(const QString &path);
