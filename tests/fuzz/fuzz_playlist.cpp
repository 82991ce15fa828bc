// SPDX-License-Identifier: GPL-3.0-or-later
// The play list reader and Expand over a small tree made at start: media
// files, a folder, a list that names itself, a pair that name each other, a
// nested list with relative lines, a folder named like a list. The input is
// the top-level list and, again, a nested list inside the tree. Besides not
// crashing or recursing without end: lines never hold a line break, ASCII
// text splits as the format says, every item exists and is no play list, and
// the path splits put their parts back together.
#include "foundation/EZendrelError.h"
#include "platform/FileSystem.h"
#include "playlist/PlayList.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

namespace {

struct Tree {
    QTemporaryDir dir;
    QString root;
    Tree() : root(dir.path() + QLatin1Char('/')) {
        QDir().mkpath(root + QStringLiteral("sub/deeper"));
        QDir().mkpath(root + QStringLiteral("folder.m3u"));
        for (const char *name : {"a.wav", "b.mp3", "with space.ogg", "trailing .mp3 ", "sub/c.wav", "sub/deeper/d.avi",
                                 "#EXTM3U", "UPPER.WAV"})
            write(QString::fromUtf8(name), "");
        write(QStringLiteral("self.m3u"), "self.m3u\r\na.wav\r\n");
        write(QStringLiteral("one.m3u"), "two.M3U\nb.mp3\n");
        write(QStringLiteral("two.M3U"), "one.m3u\na.wav\n");
        write(QStringLiteral("sub/nested.lst"), "c.wav\n../a.wav\nnested.lst\ndeeper/d.avi\n../one.m3u\n");
        write(QStringLiteral("sub/deeper/up.Lst"), "../../self.m3u\n../dyn.lst\n");
    }
    void write(const QString &name, const QByteArray &bytes) const {
        QFile file(root + name);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), name);
        file.write(bytes);
    }
};

bool isPlayListName(const QString &path) {
    return path.endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive);
}

void checkLines(const QByteArray &bytes, const QStringList &lines) {
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), fuzzShow(line));
    const bool plainAscii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c > 0; });
    if (!plainAscii)
        return;
    QByteArray expected = bytes;
    expected.replace("\r\n", "\n").replace('\r', '\n');
    if (expected.endsWith('\n'))
        expected.chop(1);
    FUZZ_CHECK(lines.join(QLatin1Char('\n')).toLatin1() == expected, fuzzShow(bytes));
    FUZZ_CHECK(lines.isEmpty() == bytes.isEmpty(), fuzzShow(bytes));
}

void checkSplit(const QString &path) {
    for (const TPathRules &rules : {TPathRules::Posix(), TPathRules::Windows()}) {
        const TPathParts parts = SplitPath(path, rules);
        const QString looked = rules.isWindows() ? path.left(260) : path;
        FUZZ_CHECK(parts.drive + parts.dir + parts.name == looked, fuzzShow(path));
        FUZZ_CHECK(parts.name.endsWith(parts.ext), fuzzShow(path));
        FUZZ_CHECK(parts.ext.isEmpty() || parts.ext.startsWith(QLatin1Char('.')), fuzzShow(path));
        FUZZ_CHECK(ExtractDirPart(path, rules) + ExtractNamePart(path, rules) == path, fuzzShow(path));
        FUZZ_CHECK(!ExtractNamePart(path, rules).contains(rules.separator()), fuzzShow(path));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Tree tree;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tree.write(QStringLiteral("input.m3u"), bytes);
    tree.write(QStringLiteral("sub/dyn.lst"), bytes);

    const QStringList lines = SplitPlayListText(bytes);
    checkLines(bytes, lines);
    for (const QString &line : lines)
        checkSplit(line);

    TPlayList list;
    list.ListFileName = tree.root + QStringLiteral("input.m3u");
    list.ListLines = ReadPlayListFile(list.ListFileName);
    FUZZ_CHECK(list.ListLines == lines, fuzzShow(bytes));
    try {
        list.Expand();
    } catch (const EZendrelError &) {
        // A nested list that exists but cannot be read (the folder named like one) ends the expansion.
    }
    FUZZ_CHECK(list.BaseDir == tree.root, fuzzShow(list.BaseDir));
    for (const QString &item : list.Items()) {
        FUZZ_CHECK(FileExists(item), fuzzShow(item));
        FUZZ_CHECK(!isPlayListName(item), fuzzShow(item));
    }
    return 0;
}
