// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One entry of a folder as the file system lists it: the name's bytes as they
// are on disk, and its type where the listing tells it without a stat.
struct TFolderEntry {
    enum class Type : quint8 { Regular, Directory, Link, Other, Unknown };
    QByteArray name;
    Type type = Type::Unknown;
};

// The entries of a folder in the order the file system gives them ("." and
// ".." left out), read once with no stat for the entries whose type the
// listing tells; empty when the folder cannot be read. With followLinks, a
// link (and an entry of unknown type) gets the type of what it names: Other
// when that is missing.
std::optional<QList<TFolderEntry>> ListFolder(const QByteArray &folder, bool followLinks = false);

// The same listing handed over entry by entry (links and unknown types not
// followed), for a caller that keeps only a few of many names: each name is
// valid during its call only, and `each` returns false to end the listing
// there. False when the folder cannot be read.
bool ScanFolder(const QByteArray &folder, const std::function<bool(QByteArrayView name, TFolderEntry::Type)> &each);

// Tests whether paths exist (the file system reports attributes for them), the
// relative ones against a folder opened once: a test costs one access check of
// the path as given, with no folder joined in front; the folder of the last
// relative path with one is kept open too, as a list's lines mostly name files
// of a few folders. One a thread: it keeps what it opened.
class TExistenceTest {
public:
    // `folder` ends with "/"; a relative path is tested as folder + path.
    explicit TExistenceTest(const QByteArray &folder);
    ~TExistenceTest();
    TExistenceTest(const TExistenceTest &) = delete;
    TExistenceTest &operator=(const TExistenceTest &) = delete;

    bool Exists(const QByteArray &path);

private:
    QByteArray m_folder;
    int m_fd = -1;          // the folder, or -1 when it could not be opened: paths are then joined
    QByteArray m_subfolder; // the folder part of the last relative path tested with one
    int m_subfd = -1;       // that folder under m_fd, or -1 when it could not be opened
};

// When the folder's list of names last changed (its modification time, in
// nanoseconds), or empty when it cannot be read.
std::optional<qint64> FolderStamp(const QByteArray &folder);
