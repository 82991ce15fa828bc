// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MpvSideFiles.h"

#include "engine/MpvHandle.h"
#include "platform/FolderListing.h"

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

// The kind of a side file by its (lower-case) extension, if it is one.
std::optional<quint8> kindOf(const QByteArray &extension) {
    if (listed(kSubtitleExtensions, extension))
        return 0;
    if (listed(kAudioExtensions, extension))
        return 1;
    if (listed(kImageExtensions, extension))
        return 2;
    return std::nullopt;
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

const MpvSideFiles::Folder *MpvSideFiles::folder(const QByteArray &path) {
    const auto stamp = FolderStamp(path);
    if (!stamp) {
        m_folders.remove(path);
        return nullptr;
    }
    auto found = m_folders.find(path);
    if (found != m_folders.end() && found->stamp == *stamp)
        return &*found;
    const auto entries = ListFolder(path);
    if (!entries)
        return nullptr;
    Folder listing;
    listing.stamp = *stamp;
    for (const TFolderEntry &entry : *entries) {
        if (entry.type == TFolderEntry::Type::Directory)
            continue;
        const qsizetype dot = entry.name.lastIndexOf('.');
        if (dot <= 0)
            continue;
        const auto kind = kindOf(entry.name.mid(dot + 1).toLower());
        if (kind && m_wanted[*kind])
            listing.candidates.append({entry.name, entry.name.left(dot).toLower(), Kind(*kind)});
    }
    if (m_folders.size() >= kMaxFolders)
        m_folders.clear();
    return &*m_folders.insert(path, listing);
}

void MpvSideFiles::handOver(MpvHandle &mpv, const QByteArray &path) {
    QList<QByteArray> found[KindCount];
    for (int kind = 0; kind < KindCount; ++kind)
        found[kind] = m_given[kind];
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray("./");
    const QByteArray name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray base = (dot > 0 ? name.left(dot) : name).toLower();
    const bool soundOnly = dot > 0 && listed(kSoundOnlyExtensions, name.mid(dot + 1).toLower());
    const Folder *listing = m_wanted[Subtitle] || m_wanted[Audio] || m_wanted[Cover] ? folder(dir) : nullptr;
    for (const Candidate &candidate : listing ? listing->candidates : QList<Candidate>()) {
        if (candidate.name == name || (candidate.kind == Cover && !soundOnly))
            continue; // the medium itself; a picture where the medium may have its own
        const bool sameName =
            candidate.folded == base || (candidate.folded.startsWith(base) && candidate.folded.at(base.size()) == '.');
        if (sameName || (candidate.kind == Cover && listed(kCoverNames, candidate.folded)))
            found[candidate.kind].append(dir + candidate.name);
    }
    for (int kind = 0; kind < KindCount; ++kind)
        mpv.setStringList(kLists[kind], found[kind]);
}
