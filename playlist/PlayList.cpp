// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/PlayList.h"

#include "foundation/EZendrelError.h"
#include "platform/FileSystem.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"

#include "platform/FolderListing.h"
#include "playlist/ChunkedWork.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A list naming itself through a path the stack check cannot see as the same
// (bind mounts, say) still ends here; real play lists nest a few levels at most.
constexpr int kMaxNesting = 64;

// Lists that name the next one twice at each level double their work per level
// (a few hundred bytes could take hours); no real list names this many nested
// lists in one expansion, so the ones beyond it are skipped as a cycle is.
constexpr int kMaxNestedLists = 10000;

// The Windows split looks at no more than this many characters of a path.
constexpr qsizetype kWindowsMaxPath = 260;

// Whether SplitPath(path, rules).ext is ".m3u", ".m3u8" or ".lst" (case
// ignored), read as a suffix: the extension runs from the last dot, and none
// of these holds a separator or another dot. The Windows split looks at the
// first 260 characters only.
bool hasPlayListExtension(const QString &path, const TPathRules &rules) {
    const QStringView view = rules.isWindows() ? QStringView(path).left(kWindowsMaxPath) : QStringView(path);
    // Most lines end otherwise: one character tells.
    const char16_t last = view.isEmpty() ? u'\0' : view.back().unicode();
    if (last != u'u' && last != u'U' && last != u'8' && last != u't' && last != u'T')
        return false;
    for (const char *known : {".m3u", ".m3u8", ".lst"}) {
        if (view.endsWith(QLatin1String(known), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Lists this long have their existence tests spread over worker threads, in
// chunks; the answers are taken in line order, so the result is the same.
constexpr qsizetype kParallelLines = 8192;
constexpr qsizetype kChunkLines = 2048;

// What each line is, by line, and how the path it names is made: most are the
// line itself, or the line behind the base folder, and are not built here (a
// million full paths would stay in the heap long after).
enum class TLine : quint8 { Skip, Medium, List };
enum class TForm : quint8 { AsIs, BehindBase, Own };
struct TResolvedLines {
    std::vector<TLine> kinds;
    std::vector<TForm> forms;
    std::vector<QString> own; // the path, for TForm::Own alone

    QString path(qsizetype i, const QString &baseDir, const QStringList &lines) const {
        switch (forms[size_t(i)]) {
        case TForm::AsIs:
            return lines[i];
        case TForm::BehindBase:
            return baseDir + lines[i];
        case TForm::Own:
            break;
        }
        return own[size_t(i)];
    }
};

// Tests each line for existence (unless known: a folder's files, just listed)
// and tells how its path is made. Relative lines are tested against baseDir opened once
// (by each worker: a shared descriptor makes the threads contend for it)
// where the host's rules apply; any other base is joined in front as it stands.
TResolvedLines resolveLines(const QString &baseDir, const QStringList &lines, const TPathRules &rules, bool known,
                            const QHash<QString, QString> &rawForms) {
    const qsizetype count = lines.size();
    TResolvedLines resolved{std::vector<TLine>(size_t(count), TLine::Skip),
                            std::vector<TForm>(size_t(count), TForm::AsIs), std::vector<QString>(size_t(count))};
    const bool direct = !known && rules == TPathRules::Host() && !rules.isWindows() && baseDir.endsWith(u'/');
    const QByteArray folder = direct ? PathToBytes(baseDir) : QByteArray();
    const auto resolveRange = [&](TExistenceTest &test, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            QString line = lines[i];
            if (line.size() < 2)
                continue;
            // A stream plays as it stands; a file URL names its path.
            if (IsStreamUrl(line)) {
                resolved.kinds[size_t(i)] = TLine::Medium;
                continue;
            }
            const QString local = rules.native(LocalPathOfFileUrl(line));
            line = rules.native(line);
            const auto pathOf = [&](const QString &name) { return rules.isAbsolute(name) ? name : baseDir + name; };
            const auto exists = [&](const QString &name) {
                if (known)
                    return true;
                if (direct && local.isEmpty() && !rules.isAbsolute(name))
                    return test.Exists(PathToBytes(name));
                return FileExists(local.isEmpty() ? pathOf(name) : local);
            };
            TForm form = !local.isEmpty() ? TForm::Own : rules.isAbsolute(line) ? TForm::AsIs : TForm::BehindBase;
            if (!exists(line)) {
                // A line that was not UTF-8 may name its file by its bytes rather than by its text.
                const auto raw = local.isEmpty() ? rawForms.constFind(lines[i]) : rawForms.cend();
                if (raw == rawForms.cend())
                    continue;
                line = rules.native(*raw);
                if (!exists(line))
                    continue;
                form = TForm::Own;
            }
            // A line written with "/" on Windows keeps its native form as a path of its own.
            if (line != lines[i])
                form = TForm::Own;
            if (form == TForm::Own)
                resolved.own[size_t(i)] = local.isEmpty() ? pathOf(line) : local;
            resolved.forms[size_t(i)] = form;
            // Behind a folder ending in its separator, the line's own end is the path's (the
            // Windows rules look at the first 260 characters of the whole path).
            const bool nested = form == TForm::BehindBase && !rules.isWindows()
                                    ? hasPlayListExtension(line, rules)
                                    : hasPlayListExtension(resolved.path(i, baseDir, lines), rules);
            resolved.kinds[size_t(i)] = nested ? TLine::List : TLine::Medium;
        }
    };
    InChunks(
        count, kChunkLines, kParallelLines, [&](int) { return std::make_unique<TExistenceTest>(folder); },
        [&](const std::unique_ptr<TExistenceTest> &test, qsizetype from, qsizetype to) {
            resolveRange(*test, from, to);
        });
    return resolved;
}

// The nested lists being expanded right now, outermost first: a list met again
// while it is on this stack would expand without end, so it is skipped there.
class TExpansionStack {
public:
    explicit TExpansionStack(const TPathRules &rules) : m_rules(rules) {}

    bool contains(const QString &key) const {
        const Qt::CaseSensitivity cs = m_rules.isWindows() ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return m_keys.contains(key, cs);
    }
    bool full() const { return m_keys.size() >= kMaxNesting || m_expanded >= kMaxNestedLists; }
    void push(const QString &key) {
        m_keys.append(key);
        ++m_expanded;
    }
    void pop() { m_keys.removeLast(); }

    // One name per file however it is reached (links, "..", "./").
    static QString keyOf(const QString &path) {
        const QString canonical = CanonicalPath(path);
        return canonical.isEmpty() ? QDir::cleanPath(QDir(CurrentFolder()).absoluteFilePath(path)) : canonical;
    }

private:
    TPathRules m_rules;
    QStringList m_keys;
    int m_expanded = 0;
};

// With known, every line of at least two characters names something that
// exists (a folder just listed): none is tested again.
void addEntries(const QString &baseDir, TPlayList &list, const QStringList &lines, TExpansionStack &stack,
                bool known = false) {
    const TPathRules &rules = list.Rules;
    const TResolvedLines resolved = resolveLines(baseDir, lines, rules, known, list.RawLineForms);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TLine kind = resolved.kinds[size_t(i)];
        if (kind == TLine::Skip)
            continue;
        if (kind == TLine::Medium) {
            if (resolved.forms[size_t(i)] == TForm::BehindBase)
                list.Add(baseDir, lines[i]);
            else
                list.Add(resolved.path(i, baseDir, lines));
            continue;
        }
        const QString path = resolved.path(i, baseDir, lines);
        const QString key = TExpansionStack::keyOf(path);
        if (stack.contains(key) || stack.full())
            continue;
        const TPathParts parts = SplitPath(path, rules);
        const QStringList nested = ReadPlayListFile(path, &list.RawLineForms);
        stack.push(key);
        addEntries(parts.drive + parts.dir, list, nested, stack);
        stack.pop();
    }
}

} // namespace

TPathRules TPathRules::Host() {
#ifdef Q_OS_WIN
    return Windows();
#else
    return Posix();
#endif
}

bool TPathRules::isAbsolute(const QString &path) const {
    // A drive, or a network path: a "\\" second alone would make "a\\x.mp3" absolute.
    if (isWindows())
        return path.size() >= 2 &&
               (path[1] == QLatin1Char(':') || (path[0] == QLatin1Char('\\') && path[1] == QLatin1Char('\\')));
    return path.startsWith(QLatin1Char('/'));
}

QString TPathRules::native(const QString &path) const {
    if (!isWindows() || !path.contains(QLatin1Char('/')))
        return path;
    QString native = path;
    return native.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString TPathRules::currentDirectory() const {
    QString dir = QDir::currentPath();
    if (isWindows()) {
        dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (dir.size() >= 2 && dir[1] == QLatin1Char(':'))
            dir[0] = dir[0].toUpper();
    }
    if (!dir.endsWith(separator()))
        dir += separator();
    return dir;
}

TPathParts SplitPath(const QString &path, const TPathRules &rules) {
    TPathParts parts;
    QString rest = rules.isWindows() ? path.left(kWindowsMaxPath) : path;
    if (rules.isWindows() && rest.size() >= 2 && rest[1] == QLatin1Char(':')) {
        parts.drive = rest.left(2);
        rest.remove(0, 2);
    }
    qsizetype cut = rest.lastIndexOf(QLatin1Char('/'));
    if (rules.isWindows())
        cut = qMax(cut, rest.lastIndexOf(QLatin1Char('\\')));
    parts.dir = rest.left(cut + 1);
    parts.name = rest.mid(cut + 1);
    const qsizetype dot = parts.name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && parts.name != QLatin1String(".") && parts.name != QLatin1String(".."))
        parts.ext = parts.name.mid(dot);
    return parts;
}

void TPlayList::Expand() {
    expand(false);
}

void TPlayList::ExpandListed() {
    expand(true);
}

void TPlayList::expand(bool listed) {
    const QString listFile = Rules.native(ListFileName);
    if (listFile.size() >= 2 && Rules.isAbsolute(listFile)) {
        const TPathParts parts = SplitPath(listFile, Rules);
        BaseDir = parts.drive + parts.dir;
    }
    if (BaseDir.isEmpty())
        BaseDir = Rules.currentDirectory();
    BaseDir = Rules.native(BaseDir);
    // On Windows a "/" ends a folder too (Qt's own paths use it).
    const bool terminated =
        BaseDir.endsWith(Rules.separator()) || (Rules.isWindows() && BaseDir.endsWith(QLatin1Char('/')));
    if (!terminated)
        BaseDir += Rules.separator();
    Clear();
    TExpansionStack stack(Rules);
    // The list's own file counts as being expanded: a line naming it is skipped.
    if (!ListFileName.isEmpty() && FileExists(ListFileName))
        stack.push(TExpansionStack::keyOf(ListFileName));
    m_items.reserve(ListLines.size());
    addEntries(BaseDir, *this, ListLines, stack, listed);
    m_items.squeeze();
}

namespace {

// Lists are a few kilobytes; anything this large is no play list, and reading
// it whole would take the memory and the window with it.
constexpr qint64 kMaxPlayListBytes = 64 * 1024 * 1024;

// Windows-1252 from 0x80 to 0x9F; its five undefined bytes stay as Latin-1 has them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        text[i] = QChar(c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : char16_t(c));
    }
    return text;
}

// Lists gathered from several places mix encodings line by line: a line that is
// valid UTF-8 is UTF-8, any other is a list made on Windows; its bytes as they
// are go to rawForms, for a file whose name is those bytes.
QString decodeLine(QByteArrayView bytes, QHash<QString, QString> *rawForms) {
    // Most lines are ASCII, where every one of these decodings agrees.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return PathFromBytes(bytes); // the same text, and a name in the escape range kept as its bytes
    text = fromWindows1252(bytes);
    if (rawForms)
        rawForms->insert(text, PathFromBytes(bytes));
    return text;
}

} // namespace

namespace {

// Long lists are split and decoded in stretches by several threads; each
// stretch begins where a line begins.
constexpr qsizetype kParallelTextBytes = 256 * 1024;
constexpr qsizetype kStretchBytes = 64 * 1024;

// The lines of text, which ends after a line break or at the end of the whole.
void splitLines(QByteArrayView text, QStringList &lines, QHash<QString, QString> *rawForms) {
    // CR and LF never occur inside a UTF-8 sequence, so the bytes split before they are decoded.
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(decodeLine(text.sliced(start, i - start), rawForms));
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(decodeLine(text.sliced(start), rawForms));
}

// Where the stretches of text begin: the first line break at or after each
// kStretchBytes ends one (a CR LF as one break).
std::vector<qsizetype> stretchStarts(QByteArrayView text) {
    std::vector<qsizetype> starts{0};
    const qsizetype size = text.size();
    for (qsizetype at = kStretchBytes; at < size; at += kStretchBytes) {
        qsizetype i = qMax(at, starts.back());
        while (i < size && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i < size && text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        if (i + 1 >= size)
            break;
        starts.push_back(i + 1);
    }
    return starts;
}

} // namespace

QStringList SplitPlayListText(const QByteArray &bytes, QHash<QString, QString> *rawForms) {
    const qsizetype nul = bytes.indexOf('\0');
    QByteArrayView text = nul >= 0 ? QByteArrayView(bytes).first(nul) : QByteArrayView(bytes);
    // A byte order mark is no part of the first path.
    if (text.startsWith("\xef\xbb\xbf"))
        text = text.sliced(3);
    QStringList lines;
    if (text.size() < kParallelTextBytes) {
        splitLines(text, lines, rawForms);
        return lines;
    }
    const std::vector<qsizetype> starts = stretchStarts(text);
    const qsizetype stretches = qsizetype(starts.size());
    std::vector<QStringList> parts(starts.size());
    std::vector<QHash<QString, QString>> partForms(starts.size());
    InChunks(
        stretches, 1, 2, [](int) { return 0; },
        [&](int, qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) {
                const qsizetype end = k + 1 < stretches ? starts[size_t(k + 1)] : text.size();
                splitLines(text.sliced(starts[size_t(k)], end - starts[size_t(k)]), parts[size_t(k)],
                           rawForms ? &partForms[size_t(k)] : nullptr);
            }
        });
    qsizetype count = 0;
    for (const QStringList &part : parts)
        count += part.size();
    lines.reserve(count);
    for (size_t k = 0; k < parts.size(); ++k) {
        lines.append(std::move(parts[k]));
        if (rawForms)
            rawForms->insert(partForms[k]);
    }
    return lines;
}

QStringList ReadPlayListFile(const QString &path, QHash<QString, QString> *rawForms) {
    // Only a regular file of a sane size: a FIFO or a device would block or never end.
    const FileRead read = ReadRegularFile(path, kMaxPlayListBytes);
    if (read.status != ReadStatus::Ok)
        throw EZendrelError(QCoreApplication::translate("TPlayList", "Cannot open file %1").arg(PathDisplayText(path)));
    return SplitPlayListText(read.bytes, rawForms);
}

void AddEntries(const QString &baseDir, TPlayList &list, const QStringList &lines) {
    TExpansionStack stack(list.Rules);
    addEntries(baseDir, list, lines, stack);
}

QString ExtractDirPart(const QString &path, const TPathRules &rules) {
    return path.left(path.lastIndexOf(rules.separator()) + 1);
}

QString ExtractNamePart(const QString &path, const TPathRules &rules) {
    return path.mid(path.lastIndexOf(rules.separator()) + 1);
}

QString DisplayNameOf(const QString &item) {
    return IsUrl(item) ? StreamDisplayName(item) : ExtractNamePart(item);
}

bool IsPlayListPath(const QString &path, const TPathRules &rules) {
    return hasPlayListExtension(path, rules);
}

namespace {

// A name filter as QDir matches it (wildcards, case ignored); "*.ext" masks,
// the usual kind, compare as a suffix.
class TNameFilter {
public:
    explicit TNameFilter(const QString &filter) {
        const QStringView rest = QStringView(filter).mid(1);
        if (filter.startsWith(QLatin1String("*.")) && !rest.contains(u'*') && !rest.contains(u'?') &&
            !rest.contains(u'['))
            m_suffix = rest.toString();
        else
            m_pattern = QRegularExpression(QRegularExpression::wildcardToRegularExpression(filter),
                                           QRegularExpression::CaseInsensitiveOption);
    }
    bool matches(const QString &name) const {
        return m_suffix.isEmpty() ? m_pattern.match(name).hasMatch() : name.endsWith(m_suffix, Qt::CaseInsensitive);
    }

private:
    QString m_suffix; // ".ext"
    QRegularExpression m_pattern;
};

} // namespace

namespace {

// Folders this large have their names read and their sort keys made by
// several threads; each has a collator of its own (they are not shared).
constexpr qsizetype kParallelEntries = 4096;
constexpr qsizetype kChunkEntries = 1024;

// A name kept from the listing, with what it sorts by.
struct TSortedName {
    QString name;
    std::optional<QCollatorSortKey> key; // where the keys follow the collator
};

QCollator naturalCollator() {
    // Qt compares plainly under the C locale, numeric mode or not: a neutral one stands in for it.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Natural order; names the collator calls equal keep QDir's plain name order.
bool sortsBefore(const TSortedName *a, const TSortedName *b) {
    const int byKey = a->key->compare(*b->key);
    return byKey != 0 ? byKey < 0 : a->name.compare(b->name) < 0;
}

// Whether sort keys order names as the collator compares them: where the
// host's keys leave numeric mode out (Wine's do), names are compared in pairs.
bool keysFollowTheCollator(const QCollator &collator) {
    const QString pairs[][2] = {{QStringLiteral("2"), QStringLiteral("10")},
                                {QStringLiteral("track 2.mp3"), QStringLiteral("track 100.mp3")}};
    return std::all_of(std::begin(pairs), std::end(pairs), [&collator](const QString(&pair)[2]) {
        return (collator.sortKey(pair[0]).compare(collator.sortKey(pair[1])) < 0) ==
               (collator.compare(pair[0], pair[1]) < 0);
    });
}

// Sorted in parts on several threads, then merged pairwise, the merges of a
// round side by side: the order is one sort's, as no two names compare equal.
void sortNames(std::vector<const TSortedName *> &names) {
    const size_t count = names.size();
    const size_t parts = size_t(WorkersFor(qsizetype(count), 1, kParallelEntries));
    const auto at = [&](size_t part) { return names.begin() + qsizetype(count * qMin(part, parts) / parts); };
    RunOnWorkers(int(parts), [&](int part) { std::sort(at(size_t(part)), at(size_t(part) + 1), sortsBefore); });
    for (size_t width = 1; width < parts; width *= 2) {
        // The merges of one round side by side: part 2·width·i with the one after it.
        const size_t merges = (parts - width + 2 * width - 1) / (2 * width);
        RunOnWorkers(int(merges), [&](int merge) {
            const size_t part = size_t(merge) * 2 * width;
            std::inplace_merge(at(part), at(part + width), at(part + 2 * width), sortsBefore);
        });
    }
}

} // namespace

QStringList FolderEntries(const QString &folder, const QStringList &nameFilters) {
    // Listed once; links are followed. FIFOs, devices, sockets, folders and dot files stay out.
    auto entries = ListFolder(PathToBytes(folder), true);
    if (!entries)
        return {};
    QList<TNameFilter> filters;
    for (const QString &filter : nameFilters)
        filters.append(TNameFilter(filter));
    const QCollator collator = naturalCollator();
    const bool byKeys = keysFollowTheCollator(collator);
    // Kept names by chunk, in listing order; each sort key is made once.
    const qsizetype count = entries->size();
    TFolderEntry *listed = entries->data(); // the workers let go of each name once read
    std::vector<std::vector<TSortedName>> chunks(size_t((count + kChunkEntries - 1) / kChunkEntries));
    InChunks(
        count, kChunkEntries, kParallelEntries, [&](int worker) { return worker == 0 ? collator : naturalCollator(); },
        [&](const QCollator &own, qsizetype from, qsizetype to) {
            std::vector<TSortedName> &kept = chunks[size_t(from / kChunkEntries)];
            for (qsizetype i = from; i < to; ++i) {
                const TFolderEntry entry = std::exchange(listed[i], {});
                if (entry.type != TFolderEntry::Type::Regular || entry.name.startsWith('.'))
                    continue;
                QString name = PathFromBytes(entry.name);
                if (!filters.isEmpty() &&
                    std::none_of(filters.cbegin(), filters.cend(),
                                 [&name](const TNameFilter &filter) { return filter.matches(name); }))
                    continue;
                std::optional<QCollatorSortKey> key;
                if (byKeys)
                    key = own.sortKey(name);
                kept.push_back({std::move(name), std::move(key)});
            }
        });
    std::vector<const TSortedName *> order;
    size_t kept = 0;
    for (const auto &chunk : chunks)
        kept += chunk.size();
    order.reserve(kept);
    for (const auto &chunk : chunks) {
        for (const TSortedName &name : chunk)
            order.push_back(&name);
    }
    if (byKeys) {
        sortNames(order);
    } else {
        std::sort(order.begin(), order.end(), [&collator](const TSortedName *a, const TSortedName *b) {
            const int byCollator = collator.compare(a->name, b->name);
            return byCollator != 0 ? byCollator < 0 : a->name.compare(b->name) < 0;
        });
    }
    QString base = folder;
    if (!QDir::isAbsolutePath(base))
        base = CurrentFolder() + QLatin1Char('/') + base;
    base = QDir::cleanPath(base);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QStringList paths(qsizetype(order.size()));
    QString *path = paths.data();
    InChunks(
        qsizetype(order.size()), kChunkEntries, kParallelEntries, [](int) { return 0; },
        [&](int, qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                path[i] = base + order[size_t(i)]->name;
        });
    // Ten thousands of small blocks are let go of by several threads, too.
    order.clear();
    InChunks(
        qsizetype(chunks.size()), 1, 4, [](int) { return 0; },
        [&](int, qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                std::vector<TSortedName>().swap(chunks[size_t(i)]);
        });
    return paths;
}
