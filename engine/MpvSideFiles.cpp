// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvSideFiles.h"

#include "engine/MpvHandle.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/PathBytes.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// mpv's own lists of extensions and cover names.
const char *const kSubtitleExtensions[] = {"utf", "utf8", "utf-8", "idx", "sub", "srt", "rt",  "ssa",
                                           "ass", "mks",  "vtt",   "sup", "scc", "smi", "lrc", "pgs"};
const char *const kAudioExtensions[] = {"mp3", "aac", "mka",  "dts", "flac", "ogg",
                                        "m4a", "ac3", "opus", "wav", "wv",   "eac3"};
const char *const kImageExtensions[] = {"jpg", "jpeg", "png", "gif", "bmp", "webp"};
const char *const kCoverNames[] = {"albumart",      "album",  "cover",   "front",
                                   "albumartsmall", "folder", ".folder", "thumb"};

// Cover art is for media of sound alone, which mpv tells only once it has
// opened them: told here by the medium's extension.
const char *const kSoundOnlyExtensions[] = {"mp3", "aac", "mka",  "dts", "flac", "ogg", "m4a", "ac3",  "opus",
                                            "wav", "wv",  "eac3", "aif", "aiff", "au",  "mid", "midi", "rmi",
                                            "mpa", "mp1", "mp2",  "wma", "ape",  "oga", "snd"};

// mpv's searches and the lists they fill, by kind.
const char *const kSearches[] = {"sub-auto", "audio-file-auto", "cover-art-auto"};
const char *const kLists[] = {"sub-files", "audio-files", "cover-art-files"};

// Folders of a run are few; a long session through many is bounded all the same.
constexpr qsizetype kMaxFolders = 256;

template<size_t N> bool listed(const char *const (&list)[N], const QByteArray &word) {
    for (const char *item : list) {
        if (word == item)
            return true;
    }
    return false;
}

// The kind of a side file by its extension (any case), if it is one. Asked
// for every entry of the folder: no allocation, one look-up.
std::optional<quint8> kindOf(QByteArrayView extension) {
    constexpr qsizetype kLongest = 5; // "utf-8"
    if (extension.isEmpty() || extension.size() > kLongest)
        return std::nullopt;
    static const QHash<QByteArray, quint8> kinds = [] {
        QHash<QByteArray, quint8> all;
        for (const char *name : kImageExtensions)
            all.insert(name, 2);
        for (const char *name : kAudioExtensions)
            all.insert(name, 1);
        for (const char *name : kSubtitleExtensions)
            all.insert(name, 0);
        return all;
    }();
    char lower[kLongest];
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char c = extension[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const auto found = kinds.constFind(QByteArray::fromRawData(lower, extension.size()));
    return found == kinds.cend() ? std::nullopt : std::optional<quint8>(*found);
}

} // namespace

void MpvSideFiles::takeOver(MpvHandle &mpv) {
    const bool autoload = mpv.getFlag("options/autoload-files").value_or(true);
    for (int kind = 0; kind < KindCount; ++kind) {
        const QByteArray name = QByteArray("options/") + kSearches[kind];
        m_wanted[kind] = autoload && mpv.getString(name.constData()).value_or("no") != "no";
        mpv.setString(kSearches[kind], "no");
        m_given[kind] = mpv.getStringList(kLists[kind]).value_or(QList<QByteArray>());
    }
}

std::optional<MpvSideFiles::Folder> MpvSideFiles::scan(const QByteArray &path, qint64 stamp,
                                                       const bool (&wanted)[KindCount], qsizetype limit) {
    Folder listing;
    listing.stamp = stamp;
    qsizetype entries = 0;
    // Most entries are no side file: only those become names of their own.
    const bool listed = ScanFolder(path, [&](QByteArrayView name, TFolderEntry::Type type) {
        if (limit >= 0 && ++entries > limit)
            return false;
        // A FIFO or a device would hold mpv's load up for good; links are looked at when used.
        if (type == TFolderEntry::Type::Directory || type == TFolderEntry::Type::Other)
            return true;
        const qsizetype dot = name.lastIndexOf('.');
        if (dot <= 0)
            return true;
        const auto kind = kindOf(name.sliced(dot + 1));
        if (kind && wanted[*kind])
            listing.candidates.append({name.toByteArray(), name.first(dot).toByteArray().toLower(), Kind(*kind)});
        return true;
    });
    if (!listed || (limit >= 0 && entries > limit))
        return std::nullopt;
    return listing;
}

const MpvSideFiles::Folder *MpvSideFiles::folder(const QByteArray &path) {
    const auto stamp = FolderStamp(path);
    if (!stamp) {
        m_folders.remove(path);
        return nullptr;
    }
    auto found = m_folders.find(path);
    if (found != m_folders.end() && found->stamp == *stamp)
        return &*found;
    if (m_listing.contains(path))
        return nullptr;
    // A huge folder would hold up the medium: it is listed while the medium plays.
    const qsizetype limit = m_context ? kQuickEntries : -1;
    std::optional<Folder> listing = scan(path, *stamp, m_wanted, limit);
    if (!listing) {
        if (m_context && FolderStamp(path))
            listLater(path, *stamp);
        return nullptr;
    }
    if (m_folders.size() >= kMaxFolders)
        m_folders.clear();
    return &*m_folders.insert(path, *listing);
}

void MpvSideFiles::listLater(const QByteArray &path, qint64 stamp) {
    m_listing.insert(path);
    bool wanted[KindCount];
    std::copy(std::begin(m_wanted), std::end(m_wanted), std::begin(wanted));
    auto promise = std::make_shared<QPromise<std::optional<Folder>>>();
    QFuture<std::optional<Folder>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, stamp, wanted] {
        promise->addResult(scan(path, stamp, wanted, -1));
        promise->finish();
    });
    // Told on the owner's thread; not at all once the owner is gone.
    future.then(m_context, [this, path](const std::optional<Folder> &listing) {
        m_listing.remove(path);
        if (!listing)
            return;
        if (m_folders.size() >= kMaxFolders)
            m_folders.clear();
        m_folders.insert(path, *listing);
        if (m_listed)
            m_listed(path);
    });
}

void MpvSideFiles::find(const QByteArray &path, const Folder &listing, QList<QByteArray> (&found)[KindCount]) const {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray("./");
    const QByteArray name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray base = (dot > 0 ? name.left(dot) : name).toLower();
    const bool soundOnly = dot > 0 && listed(kSoundOnlyExtensions, name.mid(dot + 1).toLower());
    for (const Candidate &candidate : listing.candidates) {
        if (candidate.name == name || (candidate.kind == Cover && !soundOnly))
            continue; // the medium itself; a picture where the medium may have its own
        const bool sameName =
            candidate.folded == base || (candidate.folded.startsWith(base) && candidate.folded.at(base.size()) == '.');
        if (!sameName && !(candidate.kind == Cover && listed(kCoverNames, candidate.folded)))
            continue;
        // Looked at now, not when listed: a link may name something else since.
        const QByteArray file = dir + candidate.name;
        if (IsRegularFile(PathFromBytes(file)))
            found[candidate.kind].append(file);
    }
}

namespace {
QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash >= 0 ? path.left(slash + 1) : QByteArray("./");
}
} // namespace

QList<QByteArray> MpvSideFiles::handOver(MpvHandle &mpv, const QByteArray &path) {
    QList<QByteArray> found[KindCount];
    for (int kind = 0; kind < KindCount; ++kind)
        found[kind] = m_given[kind];
    const bool wanted = m_wanted[Subtitle] || m_wanted[Audio] || m_wanted[Cover];
    if (const Folder *listing = wanted ? folder(folderOf(path)) : nullptr)
        find(path, *listing, found);
    for (int kind = 0; kind < KindCount; ++kind)
        mpv.setStringList(kLists[kind], kind == Cover ? QList<QByteArray>() : found[kind]);
    return found[Cover];
}

void MpvSideFiles::addLater(MpvHandle &mpv, const QByteArray &path) {
    const auto listing = m_folders.constFind(folderOf(path));
    if (listing == m_folders.cend())
        return;
    QList<QByteArray> found[KindCount];
    find(path, *listing, found);
    for (const QByteArray &file : std::as_const(found[Subtitle]))
        mpv.command({"sub-add", file, "auto"});
    for (const QByteArray &file : std::as_const(found[Audio]))
        mpv.command({"audio-add", file, "auto"});
    // No picture: mpv would decode it at any size, and the medium plays by now without one.
}
