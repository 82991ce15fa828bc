// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

class MpvHandle;

// The files mpv looks for beside a medium (subtitles, cover art, and external
// audio when the user asked for it), found here instead. mpv's own search
// reads the medium's whole folder for every file it opens: seconds of CPU for
// a folder of 100,000 entries, again for each item of a list drawn from it.
// Here a folder is listed once per run, and again only when its list of names
// changed; the files found are given to mpv as the medium's own (sub-files
// and the rest) before it loads.
//
// What is found is what mpv's "exact" search finds in the medium's own
// folder: the medium's name without its extension, optionally followed by
// dotted parts (a language: "film.en.srt"), with a subtitle or audio
// extension; for cover art the medium's name or one of the usual names
// ("cover", "folder", "front"…) with an image extension. Names compare
// without regard to ASCII case. Only regular files (links followed) are
// given: mpv would wait for good on a FIFO's writer.
class MpvSideFiles {
public:
    // Takes over the searches that the user's mpv.conf leaves on (sub-auto,
    // cover-art-auto, audio-file-auto, autoload-files) and turns mpv's off.
    void takeOver(MpvHandle &mpv);
    // Hands mpv the side files of `path`, the medium about to be loaded, but
    // for the pictures: those are returned (the user's own first), to be
    // read by the control, as mpv would decode them at any size.
    QList<QByteArray> handOver(MpvHandle &mpv, const QByteArray &path);

private:
    enum Kind : quint8 { Subtitle, Audio, Cover, KindCount };
    struct Candidate {
        QByteArray name;   // as on disk
        QByteArray folded; // lower case, without the extension
        Kind kind;
    };
    struct Folder {
        qint64 stamp = 0;
        QList<Candidate> candidates;
    };
    const Folder *folder(const QByteArray &path);

    bool m_wanted[KindCount] = {};
    QList<QByteArray> m_given[KindCount]; // named in the user's mpv.conf: kept first
    QHash<QByteArray, Folder> m_folders;
};
