// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/EZendrelError.h"
#include "platform/FileSystem.h"
#include "platform/PathBytes.h"
#include "playlist/PlayList.h"
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the list holds of a path: the host's form ("\\" on Windows).
QString host(const QString &path) {
    return TPathRules::Host().native(path);
}
QStringList host(const QStringList &paths) {
    QStringList result;
    for (const QString &path : paths)
        result.append(host(path));
    return result;
}

QStringList rooted(const QStringList &texts, const QString &root) {
    QStringList result;
    for (QString text : texts)
        result.append(text.replace(QLatin1Char('@'), root));
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray crlfLines(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// "a/b.mp3" is an empty file, "clips/" a folder, "n.m3u=x.mp3|y.mp3" a play
// list with those lines; "@" in a list's lines stands for the root.
void makeTree(const QString &root, const QStringList &files) {
    for (const QString &fileEntry : files) {
        const qsizetype eq = fileEntry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? fileEntry : fileEntry.left(eq);
        const QString path = root + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QStringList lines;
        if (eq >= 0 && eq + 1 < fileEntry.size())
            lines = rooted(fileEntry.mid(eq + 1).split(QLatin1Char('|')), root);
        writeFile(path, crlfLines(lines));
    }
}

// Runs with the process's current directory elsewhere and puts it back.
class CurrentDir {
public:
    explicit CurrentDir(const QString &dir) : m_saved(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

} // namespace

class TestPlayList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expand_data();
    void expand();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void lineEndings_data();
    void lineEndings();
    void longTextSplitsAsShortOnesDo();
    void bigFolderListsInNaturalOrder();
    void unreadableListFails_data();
    void unreadableListFails();
    void unreadableNestedListKeepsEarlierItems();
    void longListKeepsLineOrder_data();
    void longListKeepsLineOrder();
    void cyclesStop_data();
    void cyclesStop();
    void relativeListFileNameKeepsBaseDir();
    void extractParts_data();
    void extractParts();
    void absoluteLines_data();
    void absoluteLines();
    void splitPath_data();
    void splitPath();
    void windowsBaseDir_data();
    void windowsBaseDir();
    void windowsSlashes_data();
    void windowsSlashes();
};

// Windows' own calls drop blanks at the end of a name: there such a line names another file.
static bool existenceSeesTrailingBlanks() {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t ")));
    return file.open(QIODevice::WriteOnly) && FileExists(dir.filePath(QStringLiteral("t "))) &&
           !FileExists(dir.filePath(QStringLiteral("t")));
}

void TestPlayList::expand_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("empty file") << QStringList{"a.mp3"} << QStringList{} << QStringList{};
    QTest::newRow("empty lines") << QStringList{"a.mp3"} << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("one-character line skipped though it exists")
        << QStringList{"a", "bb"} << QStringList{"a", "bb"} << QStringList{"@/bb"};
    QTest::newRow("#EXTINF dropped, media kept")
        << QStringList{"a.mp3"} << QStringList{"#EXTM3U", "#EXTINF:123,Artist - Song", "a.mp3"}
        << QStringList{"@/a.mp3"};
    QTest::newRow("#EXTINF kept when that exact name exists")
        << QStringList{"#EXTINF:1,x"} << QStringList{"#EXTINF:1,x"} << QStringList{"@/#EXTINF:1,x"};
    QTest::newRow("missing file skipped")
        << QStringList{"a.mp3"} << QStringList{"gone.mp3", "a.mp3"} << QStringList{"@/a.mp3"};
    QTest::newRow("absolute line used unchanged")
        << QStringList{"other/c.mp3"} << QStringList{"@/other/./c.mp3", "@/other//c.mp3"}
        << QStringList{"@/other/./c.mp3", "@/other//c.mp3"};
    QTest::newRow("directory becomes an item")
        << QStringList{"clips/"} << QStringList{"clips"} << QStringList{"@/clips"};
    QTest::newRow("nested list resolves against its own folder")
        << QStringList{"sub/n.m3u=x.mp3|../a.mp3|@/b.mp3", "sub/x.mp3", "x.mp3", "a.mp3", "b.mp3"}
        << QStringList{"sub/n.m3u", "a.mp3"} << QStringList{"@/sub/x.mp3", "@/sub/../a.mp3", "@/b.mp3", "@/a.mp3"};
    QTest::newRow("nested lists two deep, in place")
        << QStringList{"1/one.lst=x.mp3|2/two.m3u|y.mp3",
                       "1/x.mp3",
                       "1/y.mp3",
                       "1/2/two.m3u=z.mp3",
                       "1/2/z.mp3",
                       "a.mp3"}
        << QStringList{"a.mp3", "1/one.lst", "a.mp3"}
        << QStringList{"@/a.mp3", "@/1/x.mp3", "@/1/2/z.mp3", "@/1/y.mp3", "@/a.mp3"};
    QTest::newRow("nested extensions in any case; others are media")
        << QStringList{"n1.M3U=a.mp3",  "n2.Lst=b.mp3", "n3.M3u8=a.mp3", "n4.m3u.bak=a.mp3",
                       "n5.m3u9=a.mp3", "a.mp3",        "b.mp3"}
        << QStringList{"n1.M3U", "n2.Lst", "n3.M3u8", "n4.m3u.bak", "n5.m3u9"}
        << QStringList{"@/a.mp3", "@/b.mp3", "@/a.mp3", "@/n4.m3u.bak", "@/n5.m3u9"};
    QTest::newRow("empty nested list adds nothing")
        << QStringList{"e.m3u=", "a.mp3"} << QStringList{"e.m3u", "a.mp3"} << QStringList{"@/a.mp3"};
    QTest::newRow("duplicates kept") << QStringList{"a.mp3"} << QStringList{"a.mp3", "a.mp3"}
                                     << QStringList{"@/a.mp3", "@/a.mp3"};
    if (existenceSeesTrailingBlanks())
        QTest::newRow("trailing and leading blanks are part of the path")
            << QStringList{"b.mp3  ", " c.mp3", "a.mp3"} << QStringList{"b.mp3  ", " c.mp3", "a.mp3 "}
            << QStringList{"@/b.mp3  ", "@/ c.mp3"};
    QTest::newRow("list beside its media, relative lines")
        << QStringList{"a.mp3", "sub/b.mp3"} << QStringList{"a.mp3", "sub/b.mp3"}
        << QStringList{"@/a.mp3", "@/sub/b.mp3"};
    QTest::newRow("lines in and out of several folders")
        << QStringList{"a.mp3", "sub/b.mp3", "sub/c.mp3", "other/d.mp3"}
        << QStringList{"sub/b.mp3",  "other/d.mp3",  "sub/c.mp3",   "sub/gone.mp3", "gone/b.mp3",
                       "sub//b.mp3", "sub/../a.mp3", "./sub/c.mp3", "sub/",         "a.mp3/b.mp3"}
        << QStringList{"@/sub/b.mp3",    "@/other/d.mp3", "@/sub/c.mp3", "@/sub//b.mp3",
                       "@/sub/../a.mp3", "@/./sub/c.mp3", "@/sub/"};
    QTest::newRow("names in other scripts")
        << QStringList{"Ünïcødé/Пісня.mp3"} << QStringList{"Ünïcødé/Пісня.mp3"} << QStringList{"@/Ünïcødé/Пісня.mp3"};
}

// The list file is written into the tree, read back and expanded through its
// absolute path, as opening it does.
void TestPlayList::expand() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, items);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    makeTree(root, files);
    const QString listPath = root + QStringLiteral("/list.m3u");
    writeFile(listPath, crlfLines(rooted(lines, root)));

    TPlayList list;
    list.ListFileName = listPath;
    list.ListLines = ReadPlayListFile(listPath);
    QCOMPARE(list.ListLines, rooted(lines, root));
    list.Expand();
    QCOMPARE(list.BaseDir, host(root + QLatin1Char('/')));
    QCOMPARE(list.Items(), host(rooted(items, root)));
    QCOMPARE(list.Count(), int(items.size()));
}

void TestPlayList::namesThatAreNotUtf8_data() {
    QTest::addColumn<QList<QByteArray>>("files"); // names as bytes under the root; "x/" a folder
    QTest::addColumn<QByteArray>("list");         // the list file's bytes
    QTest::addColumn<QList<QByteArray>>("items"); // as bytes, "@" the root
    QTest::newRow("Windows-1252 line, file named by the same bytes")
        << QList<QByteArray>{"caf\xe9.mp3"} << QByteArray("caf\xe9.mp3\r\n") << QList<QByteArray>{"@/caf\xe9.mp3"};
    QTest::newRow("Windows-1252 line, file named in UTF-8")
        << QList<QByteArray>{"caf\xc3\xa9.mp3"} << QByteArray("caf\xe9.mp3\r\n")
        << QList<QByteArray>{"@/caf\xc3\xa9.mp3"};
    QTest::newRow("nested list in a folder whose name is not UTF-8")
        << QList<QByteArray>{"d\xe9j\xe0/", "d\xe9j\xe0/a.mp3", "d\xe9j\xe0/n.m3u=a.mp3"}
        << QByteArray("d\xe9j\xe0/n.m3u\r\n") << QList<QByteArray>{"@/d\xe9j\xe0/a.mp3"};
    QTest::newRow("UTF-8 line naming a file in the escape range")
        << QList<QByteArray>{"\xef\x9e\x80.mp3"} << QByteArray("\xef\x9e\x80.mp3\r\n")
        << QList<QByteArray>{"@/\xef\x9e\x80.mp3"};
}

// A name is bytes: found by them, kept exactly in the items, listed from a folder.
void TestPlayList::namesThatAreNotUtf8() {
#ifdef Q_OS_WIN
    QSKIP("names are UTF-16 on this host");
#else
    QFETCH(QList<QByteArray>, files);
    QFETCH(QByteArray, list);
    QFETCH(QList<QByteArray>, items);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    for (const QByteArray &file : std::as_const(files)) {
        const qsizetype eq = file.indexOf('=');
        const QByteArray name = root + '/' + (eq < 0 ? file : file.left(eq));
        if (name.endsWith('/')) {
            QVERIFY(::mkdir(name.constData(), 0700) == 0);
            continue;
        }
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        const QByteArray content = eq < 0 ? QByteArray() : file.mid(eq + 1) + "\r\n";
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
    }
    const QByteArray listPath = root + "/list.m3u";
    const int fd = ::open(listPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, list.constData(), size_t(list.size())), ssize_t(list.size()));
    ::close(fd);

    TPlayList playList;
    playList.ListFileName = PathFromBytes(listPath);
    playList.ListLines = ReadPlayListFile(playList.ListFileName, &playList.RawLineForms);
    playList.Expand();
    QList<QByteArray> got;
    for (const QString &item : playList.Items())
        got << PathToBytes(item);
    QList<QByteArray> expected;
    for (QByteArray item : std::as_const(items))
        expected << item.replace('@', root);
    QCOMPARE(got, expected);
    // A folder lists such a name too, as the same bytes.
    const QByteArray firstFolder = files.first().endsWith('/') ? root + '/' + files.first().chopped(1) : root;
    const QStringList listed = FolderEntries(PathFromBytes(firstFolder), {QStringLiteral("*.mp3")});
    QCOMPARE(listed.size(), 1);
    QCOMPARE(PathToBytes(listed.first()), expected.first());
    QVERIFY(FileExists(listed.first()));
#endif
}

void TestPlayList::longTextSplitsAsShortOnesDo() {
    // Long enough to be split in stretches: every kind of break, a CR LF across
    // or at each 64 KiB mark, lines that are not UTF-8 and a last line without a break.
    constexpr qsizetype kMark = 64 * 1024;
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    QByteArray text;
    QStringList expected;
    QHash<QString, QString> expectedForms;
    for (int i = 0; text.size() < 12 * kMark; ++i) {
        QByteArray line =
            i % 5 == 0 ? "caf\xe9 " + QByteArray::number(i) + ".mp3" : "items/i" + QByteArray::number(i) + ".wav";
        // Lengthened to end just before the next mark, so that its CR LF spans it,
        // or (every other mark) at it, so that its CR LF begins there.
        const qsizetype toMark = kMark - text.size() % kMark - 1 + (text.size() / kMark) % 2;
        const char *lineBreak = breaks[i % 3];
        if (toMark > line.size() && toMark < line.size() + 40) {
            line += QByteArray(toMark - line.size(), 'x');
            lineBreak = "\r\n";
        }
        expected += SplitPlayListText(line, &expectedForms);
        text += line + lineBreak;
    }
    text += "last.mp3";
    expected += QStringLiteral("last.mp3");
    for (qsizetype mark = kMark; mark < text.size(); mark += kMark)
        QVERIFY2(text.mid(mark - 1 + (mark / kMark - 1) % 2, 2) == "\r\n", qPrintable(QString::number(mark)));
    QHash<QString, QString> forms;
    QCOMPARE(SplitPlayListText(text, &forms), expected);
    QCOMPARE(forms, expectedForms);
    QVERIFY(!forms.isEmpty());
}

void TestPlayList::bigFolderListsInNaturalOrder() {
    // Enough names to be sorted in parts and merged; made in no particular order.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    constexpr int count = 6000;
    // Where names differ by case alone they are two files (not on Windows).
    writeFile(root.path() + QStringLiteral("/case"), {});
    const bool caseSensitive = !FileExists(root.path() + QStringLiteral("/CASE"));
    QVERIFY(QFile::remove(root.path() + QStringLiteral("/case")));
    QStringList expected;
    for (int n = 1; n <= count; ++n) {
        // The collator calls these two equal: the plain order of the names decides.
        if (caseSensitive && n % 500 == 0)
            expected << root.path() + QStringLiteral("/Track %1.mp3").arg(n);
        expected << root.path() + QStringLiteral("/track %1.mp3").arg(n);
    }
    for (int i = 0; i < expected.size(); ++i)
        writeFile(expected[(i * 7919) % expected.size()], {});
    writeFile(root.path() + QStringLiteral("/notes.txt"), {});
    writeFile(root.path() + QStringLiteral("/.hidden.mp3"), {});
    QCOMPARE(FolderEntries(root.path(), {QStringLiteral("*.mp3")}), expected);
}

void TestPlayList::lineEndings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone LF, no final break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\n\rb\n\nc") << QStringList{"a", "", "b", "", "c"};
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b"};
    QTest::newRow("NUL first") << QByteArray("\0a\r\n", 4) << QStringList{};
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.mp3") << QStringList{QString::fromUtf8("café.mp3")};
    QTest::newRow("not UTF-8: Windows-1252, no byte lost")
        << QByteArray("caf\xe9.mp3\r\n\xff\x80") << QStringList{QString::fromUtf8("café.mp3"), QString::fromUtf8("ÿ€")};
    // Each line on its own: one line that is no UTF-8 does not change the others.
    QTest::newRow("mixed file") << QByteArray("../caf\xc3\xa9.wav\n../na\xefve.wav\n")
                                << QStringList{QString::fromUtf8("../café.wav"), QString::fromUtf8("../naïve.wav")};
    QTest::newRow("Windows-1252 apostrophe")
        << QByteArray("Don\x92t.wav") << QStringList{QString::fromUtf8("Don’t.wav")};
    QTest::newRow("Windows-1252 range") << QByteArray("\x80\x82\x8a\x9f\xa0")
                                        << QStringList{QString::fromUtf8("€‚ŠŸ ")};
    QTest::newRow("its five undefined bytes as Latin-1")
        << QByteArray("\x81\x8d\x8f\x90\x9d.wav")
        << QStringList{QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d.wav")};
    QTest::newRow("truncated UTF-8 sequence")
        << QByteArray("a\xc3\r\n\xe2\x82\xac") << QStringList{QString::fromUtf8("aÃ"), QString::fromUtf8("€")};
    QTest::newRow("UTF-8 byte-order mark is not part of the first path") << QByteArray("\xef\xbb\xbf"
                                                                                       "a.mp3")
                                                                         << QStringList{"a.mp3"};
}

void TestPlayList::lineEndings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.m3u"));
    writeFile(path, bytes);
    QCOMPARE(ReadPlayListFile(path), lines);
}

// Only a regular file of a sane size is read as a list: anything else fails
// as an unreadable file does, at once (a FIFO would block for good, a device
// or a huge file would take the memory).
void TestPlayList::unreadableListFails_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    if (SpecialFiles::CanMakeFifos())
        QTest::newRow("FIFO") << "fifo";
    if (SpecialFiles::HasDevZero())
        QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("larger than 64 MiB") << "huge";
}

void TestPlayList::unreadableListFails() {
    QFETCH(QString, setup);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.m3u"));
    if (setup == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (setup == QLatin1String("fifo")) {
        QVERIFY(!SpecialFiles::makeFifo(path).isEmpty());
    } else if (setup == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (setup == QLatin1String("huge")) {
        // Sparse, and lines all the way: read whole it would be a list.
        writeFile(path, "a.mp3\n");
        QVERIFY(QFile::resize(path, 64 * 1024 * 1024 + 1));
    }
    QString message;
    QVERIFY2(SpecialFiles::FinishesInTime(
                 [&] {
                     try {
                         ReadPlayListFile(path);
                     } catch (const EZendrelError &error) {
                         message = error.message();
                     }
                 },
                 path),
             "the read blocked");
    QCOMPARE(message, QStringLiteral("Cannot open file ") + path);
}

void TestPlayList::unreadableNestedListKeepsEarlierItems() {
    QTemporaryDir dir;
    const QString root = dir.path();
    // A folder named like a list passes the existence test and fails to read.
    makeTree(root, {"a.mp3", "b.mp3", "bad.m3u/", "n.m3u=a.mp3|bad.m3u|b.mp3"});
    TPlayList list;
    list.ListFileName = root + QStringLiteral("/list.m3u");
    list.ListLines = {"b.mp3", "n.m3u", "b.mp3"};
    try {
        list.Expand();
        QFAIL("the expansion went past an unreadable list");
    } catch (const EZendrelError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file ") + host(root + QStringLiteral("/bad.m3u")));
    }
    QCOMPARE(list.Items(), host(rooted({"@/b.mp3", "@/a.mp3"}, root)));
}

void TestPlayList::longListKeepsLineOrder_data() {
    QTest::addColumn<bool>("failing");
    QTest::newRow("every line") << false;
    QTest::newRow("a nested list fails midway") << true;
}

// Long enough for its existence tests to be shared out: the items still come in
// line order, missing lines skipped, nested lists in place, and a nested list
// that cannot be read ends the expansion right there.
void TestPlayList::longListKeepsLineOrder() {
    QFETCH(bool, failing);
    QTemporaryDir dir;
    const QString root = dir.path();
    makeTree(root, {"a.mp3", "sub/b.mp3", "n.m3u=b.mp3|x.mp3|b.mp3", "sub/n.m3u=b.mp3", "bad.m3u/"});
    constexpr int kLines = 40000;
    constexpr int kFailAt = 30001;
    QStringList lines;
    QStringList expected;
    bool ended = false; // by the unreadable list: nothing after it is taken
    const auto item = [&](const QString &path) {
        if (!ended)
            expected.append(path);
    };
    for (int i = 0; i < kLines; ++i) {
        switch (i % 5) {
        case 0:
            lines.append(QStringLiteral("a.mp3"));
            item(root + QStringLiteral("/a.mp3"));
            break;
        case 1:
            if (failing && i == kFailAt) {
                lines.append(QStringLiteral("bad.m3u"));
                ended = true;
                break;
            }
            lines.append(QStringLiteral("sub/n.m3u"));
            item(root + QStringLiteral("/sub/b.mp3"));
            break;
        case 2:
            lines.append(QStringLiteral("missing%1.mp3").arg(i));
            break;
        case 3:
            lines.append(root + QStringLiteral("/sub/b.mp3"));
            item(root + QStringLiteral("/sub/b.mp3"));
            break;
        default:
            lines.append(QStringLiteral("x"));
            break;
        }
    }
    TPlayList list;
    list.ListFileName = root + QStringLiteral("/list.m3u");
    list.ListLines = lines;
    QString error;
    try {
        list.Expand();
    } catch (const EZendrelError &e) {
        error = e.message();
    }
    QCOMPARE(error,
             failing ? QStringLiteral("Cannot open file ") + host(root + QStringLiteral("/bad.m3u")) : QString());
    QCOMPARE(list.Count(), expected.size());
    QCOMPARE(list.Items(), host(expected));
}

void TestPlayList::cyclesStop_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("list naming itself") << QStringList{"self.m3u=a.mp3|self.m3u|./self.m3u|b.mp3", "a.mp3", "b.mp3"}
                                        << "self.m3u" << QStringList{"@/a.mp3", "@/b.mp3"};
    QTest::newRow("A names B names A") << QStringList{"A.m3u=a.mp3|sub/B.m3u|c.mp3",
                                                      "sub/B.m3u=b.mp3|../A.m3u|d.mp3",
                                                      "a.mp3",
                                                      "c.mp3",
                                                      "sub/b.mp3",
                                                      "sub/d.mp3"}
                                       << "A.m3u" << QStringList{"@/a.mp3", "@/sub/b.mp3", "@/sub/d.mp3", "@/c.mp3"};
    QTest::newRow("nested list naming itself")
        << QStringList{"top.m3u=x.m3u|a.mp3", "x.m3u=b.mp3|x.m3u|c.mp3", "a.mp3", "b.mp3", "c.mp3"} << "top.m3u"
        << QStringList{"@/b.mp3", "@/c.mp3", "@/a.mp3"};
    QTest::newRow("through a link to its own folder") << QStringList{"L.m3u=a.mp3|link/L.m3u|b.mp3", "a.mp3", "b.mp3"}
                                                      << "L.m3u" << QStringList{"@/a.mp3", "@/b.mp3"};
    // Not a cycle: the same list twice side by side expands twice.
    QTest::newRow("same nested list twice")
        << QStringList{"top.m3u=n.m3u|n.m3u", "n.m3u=a.mp3", "a.mp3"} << "top.m3u" << QStringList{"@/a.mp3", "@/a.mp3"};
}

void TestPlayList::cyclesStop() {
    QFETCH(QStringList, files);
    QFETCH(QString, top);
    QFETCH(QStringList, items);
    QTemporaryDir dir;
    const QString root = dir.path();
    makeTree(root, files);
    QVERIFY(QFile::link(QStringLiteral("."), root + QStringLiteral("/link")));
    TPlayList list;
    list.ListFileName = root + QLatin1Char('/') + top;
    list.ListLines = ReadPlayListFile(list.ListFileName);
    list.Expand();
    QCOMPARE(list.Items(), host(rooted(items, root)));
}

void TestPlayList::relativeListFileNameKeepsBaseDir() {
    QTemporaryDir dir;
    const QString root = dir.path();
    makeTree(root, {"one/a.mp3", "two/a.mp3", "a.mp3"});
    const CurrentDir cwd(root);

    TPlayList list;
    list.ListFileName = root + QStringLiteral("/one/list.m3u");
    list.ListLines = {"a.mp3"};
    list.Expand();
    QCOMPARE(list.BaseDir, host(root + QStringLiteral("/one/")));

    // A relative name keeps the earlier base, wherever the current directory is.
    list.ListFileName = QStringLiteral("two/list.m3u");
    list.Expand();
    QCOMPARE(list.BaseDir, host(root + QStringLiteral("/one/")));
    QCOMPARE(list.Items(), QStringList{host(root + QStringLiteral("/one/a.mp3"))});

    // Only a list that never expanded takes the current directory.
    TPlayList fresh;
    fresh.ListFileName = QStringLiteral("two/list.m3u");
    fresh.ListLines = {"a.mp3"};
    fresh.Expand();
    const QString current = TPathRules::Host().currentDirectory();
    QCOMPARE(fresh.BaseDir, current);
    QCOMPARE(fresh.Items(), QStringList{current + QStringLiteral("a.mp3")});
}

void TestPlayList::extractParts_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");

    QTest::newRow("win: full path") << true << "C:\\Media\\song.mp3"
                                    << "C:\\Media\\"
                                    << "song.mp3";
    QTest::newRow("win: bare name") << true << "song.mp3"
                                    << ""
                                    << "song.mp3";
    QTest::newRow("win: drive colon is ordinary") << true << "C:song.mp3"
                                                  << ""
                                                  << "C:song.mp3";
    QTest::newRow("win: folder only") << true << "C:\\Media\\"
                                      << "C:\\Media\\"
                                      << "";
    QTest::newRow("win: forward slash is ordinary") << true << "C:/Media/song.mp3"
                                                    << ""
                                                    << "C:/Media/song.mp3";

    QTest::newRow("posix: full path") << false << "/media/song.mp3"
                                      << "/media/"
                                      << "song.mp3";
    QTest::newRow("posix: bare name") << false << "song.mp3"
                                      << ""
                                      << "song.mp3";
    QTest::newRow("posix: relative folder") << false << "sub/song.mp3"
                                            << "sub/"
                                            << "song.mp3";
    QTest::newRow("posix: folder only") << false << "/media/"
                                        << "/media/"
                                        << "";
    QTest::newRow("posix: root") << false << "/"
                                 << "/"
                                 << "";
    QTest::newRow("posix: backslash is ordinary") << false << "C:\\Media\\song.mp3"
                                                  << ""
                                                  << "C:\\Media\\song.mp3";
}

void TestPlayList::extractParts() {
    QFETCH(bool, windows);
    QFETCH(QString, path);
    QFETCH(QString, dir);
    QFETCH(QString, name);
    const TPathRules rules = windows ? TPathRules::Windows() : TPathRules::Posix();
    QCOMPARE(ExtractDirPart(path, rules), dir);
    QCOMPARE(ExtractNamePart(path, rules), name);
    if (windows == TPathRules::Host().isWindows()) {
        // The host's rules are the default.
        QCOMPARE(ExtractDirPart(path), dir);
        QCOMPARE(ExtractNamePart(path), name);
    }
}

void TestPlayList::absoluteLines_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("absolute");

    QTest::newRow("win: drive and backslash") << true << "C:\\a.mp3" << true;
    QTest::newRow("win: drive, colon, name") << true << "C:a.mp3" << true;
    QTest::newRow("win: network path") << true << "\\\\server\\share\\a.mp3" << true;
    QTest::newRow("win: rooted without drive is relative") << true << "\\Media\\a.mp3" << false;
    QTest::newRow("win: one-letter folder is relative") << true << "1\\a.mp3" << false;
    QTest::newRow("win: current folder is relative") << true << ".\\a.mp3" << false;
    QTest::newRow("win: slash is relative") << true << "/media/a.mp3" << false;
    QTest::newRow("win: plain name") << true << "a.mp3" << false;
    QTest::newRow("posix: leading slash") << false << "/media/a.mp3" << true;
    QTest::newRow("posix: plain name") << false << "a.mp3" << false;
    QTest::newRow("posix: drive form is relative") << false << "C:\\a.mp3" << false;
    QTest::newRow("posix: home tilde is relative") << false << "~/a.mp3" << false;
}

void TestPlayList::absoluteLines() {
    QFETCH(bool, windows);
    QFETCH(QString, line);
    QFETCH(bool, absolute);
    QCOMPARE((windows ? TPathRules::Windows() : TPathRules::Posix()).isAbsolute(line), absolute);
}

void TestPlayList::splitPath_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("parts"); // drive, dir, name, ext

    QTest::newRow("win: full") << true << "C:\\Media\\song.mp3" << QStringList{"C:", "\\Media\\", "song.mp3", ".mp3"};
    QTest::newRow("win: either slash ends the folder")
        << true << "C:\\a/b\\c.d/e.M3U" << QStringList{"C:", "\\a/b\\c.d/", "e.M3U", ".M3U"};
    QTest::newRow("win: network") << true << "\\\\srv\\share\\l.lst"
                                  << QStringList{"", "\\\\srv\\share\\", "l.lst", ".lst"};
    QTest::newRow("win: dots only") << true << "C:\\a\\.." << QStringList{"C:", "\\a\\", "..", ""};
    const QString x250(250, QLatin1Char('x'));
    QTest::newRow("win: only 260 characters looked at")
        << true << "C:\\" + x250 + "\\deep\\l.m3u" << QStringList{"C:", "\\" + x250 + "\\deep\\", "l", ""};
    QTest::newRow("posix: full") << false << "/media/song.mp3" << QStringList{"", "/media/", "song.mp3", ".mp3"};
    QTest::newRow("posix: no drive") << false << "C:/a.m3u" << QStringList{"", "C:/", "a.m3u", ".m3u"};
    QTest::newRow("posix: dot in folder only") << false << "/my.dir/song" << QStringList{"", "/my.dir/", "song", ""};
    QTest::newRow("posix: no limit") << false << "/" + QString(300, QLatin1Char('y')) + "/l.m3u"
                                     << QStringList{"", "/" + QString(300, QLatin1Char('y')) + "/", "l.m3u", ".m3u"};
}

void TestPlayList::splitPath() {
    QFETCH(bool, windows);
    QFETCH(QString, path);
    QFETCH(QStringList, parts);
    const TPathParts split = SplitPath(path, windows ? TPathRules::Windows() : TPathRules::Posix());
    QCOMPARE((QStringList{split.drive, split.dir, split.name, split.ext}), parts);
}

void TestPlayList::windowsBaseDir_data() {
    QTest::addColumn<QString>("listFileName");
    QTest::addColumn<QString>("baseDir");

    QTest::newRow("full path") << "C:\\Lists\\a.m3u"
                               << "C:\\Lists\\";
    QTest::newRow("drive, colon, name: the drive's root") << "C:a.m3u"
                                                          << "C:\\";
    QTest::newRow("network path") << "\\\\srv\\share\\a.m3u"
                                  << "\\\\srv\\share\\";
}

// The Windows rules' base folder; nothing in the list, so no file is looked for.
void TestPlayList::windowsBaseDir() {
    QFETCH(QString, listFileName);
    QFETCH(QString, baseDir);
    TPlayList list(TPathRules::Windows());
    list.ListFileName = listFileName;
    list.Expand();
    QCOMPARE(list.BaseDir, baseDir);
    QCOMPARE(list.Count(), 0);
}

void TestPlayList::windowsSlashes_data() {
    QTest::addColumn<QString>("listFileName");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("baseDir");
    QTest::addColumn<QString>("item");

    QTest::newRow("relative") << "C:/Lists/a.m3u"
                              << "sub/x.wav"
                              << "C:\\Lists\\"
                              << "C:\\Lists\\sub\\x.wav";
    QTest::newRow("drive") << "C:\\Lists\\a.m3u"
                           << "D:/Music/x.wav"
                           << "C:\\Lists\\"
                           << "D:\\Music\\x.wav";
    QTest::newRow("network") << "//srv/share/a.m3u"
                             << "//other/share/x.wav"
                             << "\\\\srv\\share\\"
                             << "\\\\other\\share\\x.wav";
    QTest::newRow("rooted: the list's folder in front") << "C:/Lists/a.m3u"
                                                        << "/Music/x.wav"
                                                        << "C:\\Lists\\"
                                                        << "C:\\Lists\\\\Music\\x.wav";
    QTest::newRow("stream as it stands") << "C:/Lists/a.m3u"
                                         << "http://host/a/b.mp3"
                                         << "C:\\Lists\\"
                                         << "http://host/a/b.mp3";
}

// On Windows a path written with "/" follows the rules of "\\": the items are in the host's form.
void TestPlayList::windowsSlashes() {
    QFETCH(QString, listFileName);
    QFETCH(QString, line);
    QFETCH(QString, baseDir);
    QFETCH(QString, item);
    TPlayList list(TPathRules::Windows());
    list.ListFileName = listFileName;
    list.ListLines = {line};
    list.ExpandListed();
    QCOMPARE(list.BaseDir, baseDir);
    QCOMPARE(list.Items(), QStringList{item});
}

QTEST_GUILESS_MAIN(TestPlayList)
#include "tst_playlist.moc"
