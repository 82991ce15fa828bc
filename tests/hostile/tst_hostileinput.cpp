// SPDX-License-Identifier: GPL-3.0-or-later
// The hostile-input table end to end: each input is handed to a running
// player by a later start, as a user would. Each must leave the player alive
// and answering, in the state the opening rules give (not opened, untouched,
// or playing what the list names), and the player must take the next file.
//
// When the test runs as root, file modes bind nobody, so the player then runs
// as an unprivileged user (setpriv) for the unreadable file to be unreadable.
// That user runs a copy of the program inside the world it is given: the
// build tree may sit where only its owner may enter (a clone under mktemp -d).
#include "platform/PathBytes.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

namespace {

const QString kSection = QStringLiteral("Zendrel");
constexpr int kNobody = 65534;

enum class Outcome {
    NotOpened, // handed to the control, which cannot play it: nothing runs
    Untouched, // nothing opened: what was playing plays on
    Plays,     // the named item runs
};

// Makes the input inside the folder; returns the path as the later start's argument, or "" to skip.
using Maker = std::function<QByteArray(const QString &dir)>;

struct Case {
    const char *tag;
    Maker make;
    Outcome outcome;
    const char *plays = ""; // the item's name for Outcome::Plays
};

QByteArray path(const QString &file) {
    return QFile::encodeName(file);
}

QByteArray writeList(const QString &file, const QByteArray &lines) {
    return path(TestMedia::makeFile(file, lines));
}

// Bytes as octal escapes for a shell's printf "%b": QProcess passes only text.
QString octal(const QByteArray &bytes) {
    QString out;
    for (const char c : bytes)
        out += QStringLiteral("\\0%1").arg(uchar(c), 3, 8, QLatin1Char('0'));
    return out;
}

// A file whose name is bytes that are no UTF-8: Qt cannot name it, so a shell makes it.
QByteArray rawFile(const QString &dir, const QByteArray &name) {
    const QByteArray full = path(dir) + '/' + name;
    const int made = QProcess::execute(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral(R"sh(: > "$(printf "%b" "$1")")sh"), QStringLiteral("sh"), octal(full)});
    return made == 0 ? full : QByteArray();
}

// The same, holding the folder's item.wav: a medium that plays.
QByteArray rawItem(const QString &dir, const QByteArray &name) {
    const QByteArray full = path(dir) + '/' + name;
    const int made = QProcess::execute(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral(R"sh(cp "$2" "$(printf "%b" "$1")")sh"),
                                        QStringLiteral("sh"), octal(full), dir + QStringLiteral("/item.wav")});
    return made == 0 ? full : QByteArray();
}

QByteArray item(const QString &dir, const QString &name) {
    const QString file = dir + QLatin1Char('/') + name;
    QFile::copy(dir + QStringLiteral("/item.wav"), file);
    return path(file);
}

const QList<Case> &cases() {
    static const QList<Case> table{
        {"garbage named .mp3",
         [](const QString &dir) {
             QRandomGenerator random(9);
             QByteArray bytes(64 * 1024, '\0');
             random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
             return path(TestMedia::makeFile(dir + QStringLiteral("/garbage.mp3"), bytes));
         },
         Outcome::NotOpened},
        {"truncated video",
         [](const QString &dir) {
             const QString video = TestMedia::makeVideo(dir + QStringLiteral("/cut.mp4"), 160, 120, 2);
             if (video.isEmpty() || !QFile::resize(video, QFileInfo(video).size() / 2))
                 return QByteArray();
             return path(video);
         },
         Outcome::NotOpened},
        {"zero-byte file",
         [](const QString &dir) { return path(TestMedia::makeFile(dir + QStringLiteral("/empty.wav"), {})); },
         Outcome::NotOpened},
        {"folder",
         [](const QString &dir) {
             const QString folder = dir + QStringLiteral("/a folder.wav");
             QDir().mkpath(folder);
             QFile::copy(dir + QStringLiteral("/item.wav"), folder + QStringLiteral("/inside.wav"));
             return path(folder);
         },
         // A folder opens as the list of its media, whatever its name ends in.
         Outcome::Plays, "inside.wav"},
        {"unreadable file",
         [](const QString &dir) {
             const QByteArray file = item(dir, QStringLiteral("locked.wav"));
             QFile::setPermissions(QFile::decodeName(file), QFileDevice::Permissions());
             return file;
         },
         Outcome::NotOpened},
        {"play list of random bytes",
         [](const QString &dir) {
             QRandomGenerator random(5);
             QByteArray bytes(16 * 1024, '\0');
             random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
             return writeList(dir + QStringLiteral("/random.m3u"), bytes);
         },
         Outcome::Untouched},
        {"play list with a 1 MB line",
         [](const QString &dir) {
             return writeList(dir + QStringLiteral("/long.m3u"), QByteArray(1 << 20, 'x') + "\nitem.wav\n");
         },
         Outcome::Plays, "item.wav"},
        {"100,000 lines, half missing",
         [](const QString &dir) {
             QByteArray lines;
             for (int i = 0; i < 50000; ++i)
                 lines += "item.wav\nmissing" + QByteArray::number(i) + ".wav\n";
             return writeList(dir + QStringLiteral("/big.lst"), lines);
         },
         Outcome::Plays, "item.wav"},
        {"list naming itself",
         [](const QString &dir) {
             return writeList(dir + QStringLiteral("/self.m3u"), "self.m3u\n" + path(dir) + "/self.m3u\nitem.wav\n");
         },
         Outcome::Plays, "item.wav"},
        {"pair naming each other",
         [](const QString &dir) {
             item(dir, QStringLiteral("pair-a.wav"));
             item(dir, QStringLiteral("pair-b.wav"));
             writeList(dir + QStringLiteral("/pair-b.M3U"), "pair-a.lst\npair-b.wav\n");
             return writeList(dir + QStringLiteral("/pair-a.lst"), "pair-b.M3U\npair-a.wav\n");
         },
         Outcome::Plays, "pair-b.wav"},
        {"lists that double at every level",
         [](const QString &dir) {
             for (int i = 0; i < 40; ++i) {
                 const QByteArray next = "level" + QByteArray::number(i + 1) + ".m3u\n";
                 writeList(dir + QStringLiteral("/level%1.m3u").arg(i), next + next);
             }
             writeList(dir + QStringLiteral("/level40.m3u"), "item.wav\n");
             return path(dir + QStringLiteral("/level0.m3u"));
         },
         Outcome::Plays, "item.wav"},
        {"spaces, quotes and $",
         [](const QString &dir) { return item(dir, QStringLiteral("it's \"a\" $HOME & `x`.wav")); }, Outcome::Plays,
         "it's \"a\" $HOME & `x`.wav"},
        // It plays; the caption is one line.
        {"newline in the name", [](const QString &dir) { return item(dir, QStringLiteral("two\nlines.wav")); },
         Outcome::Plays, "two lines.wav"},
        // A name's bytes reach the engine as they are; it shows with U+FFFD.
        {"name that is no UTF-8", [](const QString &dir) { return rawItem(dir, "caf\xe9.wav"); }, Outcome::Plays,
         "caf\xef\xbf\xbd.wav"},
        {"empty file whose name is no UTF-8", [](const QString &dir) { return rawFile(dir, "vide\xe9.wav"); },
         Outcome::NotOpened},
        // Not a file by its Windows-1252 text, the line names one by its bytes.
        {"list line that is no UTF-8",
         [](const QString &dir) {
             rawItem(dir, "na\xefve.wav");
             return writeList(dir + QStringLiteral("/latin1.m3u"), "na\xefve.wav\nitem.wav\n");
         },
         Outcome::Plays, "na\xef\xbf\xbdve.wav"},
        {"folder holding a name that is no UTF-8",
         [](const QString &dir) {
             const QString folder = dir + QStringLiteral("/raw folder");
             QDir().mkpath(folder);
             QFile::copy(dir + QStringLiteral("/item.wav"), folder + QStringLiteral("/item.wav"));
             rawItem(folder, "a na\xefve.wav");
             return path(folder);
         },
         Outcome::Plays, "a na\xef\xbf\xbdve.wav"},
        {"list mixing Windows-1252 and UTF-8 lines",
         [](const QString &dir) {
             item(dir, QStringLiteral("Don’t.wav"));
             item(dir, QStringLiteral("café.wav"));
             return writeList(dir + QStringLiteral("/mixed.m3u"), "Don\x92t.wav\ncaf\xc3\xa9.wav\n");
         },
         Outcome::Plays, "Don’t.wav"},
    };
    return table;
}

// How the player and its later starts are run.
class Runner {
public:
    explicit Runner(const TestWorld &world) : m_world(world) {}

    bool asRoot() const { return m_asRoot; }
    bool asNobody() const { return m_asNobody; }
    // As root, hands the world, with a copy of the program, to an unprivileged
    // user; false, with the reason, when that is not possible.
    bool dropPrivileges(QString *why) {
        if (!m_asRoot)
            return true;
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
            *why = QStringLiteral("no setpriv");
            return false;
        }
        const QString program = m_world.root() + QStringLiteral("/program");
        const QFileInfo built(PlayerProcess::binary());
        // The launcher finds the player module beside itself.
        const QString module = built.absolutePath() + QStringLiteral("/libzendrel-player.so");
        const QString copy = program + QLatin1Char('/') + built.fileName();
        if (!QDir().mkpath(program) || !QFile::copy(built.absoluteFilePath(), copy) ||
            !QFile::copy(module, program + QStringLiteral("/libzendrel-player.so"))) {
            *why = QStringLiteral("the program cannot be copied into the world");
            return false;
        }
        const auto chownWorld = [this](int id) {
            return QProcess::execute(QStringLiteral("chown"),
                                     {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(id), m_world.root()}) == 0;
        };
        // The world's own folders above it must let that user through too.
        const bool reached =
            chownWorld(kNobody) &&
            QProcess::execute(QStringLiteral("setpriv"),
                              {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                               QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                               QStringLiteral(R"sh(test -x "$0" && test -w "$1")sh"), copy, m_world.files()}) == 0;
        if (!reached) {
            chownWorld(0);
            *why = QStringLiteral("user %1 cannot reach %2").arg(kNobody).arg(m_world.root());
            return false;
        }
        m_binary = copy;
        m_asNobody = true;
        return true;
    }

    // Starts the player with arguments given as bytes (a shell's printf makes them, as QProcess takes only text).
    QProcess *start(const QList<QByteArray> &arguments, QObject *parent = nullptr) const {
        QStringList command;
        if (m_asNobody)
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(kNobody)
                    << QStringLiteral("--regid=%1").arg(kNobody) << QStringLiteral("--clear-groups");
        command << QStringLiteral("/bin/sh") << QStringLiteral("-c") << QStringLiteral(R"sh(exec "$0" "$@")sh")
                << m_binary;
        auto *process = new QProcess(parent);
        process->setProcessEnvironment(PlayerProcess::environment(m_world));
        process->setWorkingDirectory(m_world.files());
        if (std::any_of(arguments.cbegin(), arguments.cend(), [](const QByteArray &a) { return !isText(a); })) {
            // exec "$0" "$(printf "%b" "$1")": the argument's bytes as octal escapes.
            command[command.size() - 2] = QStringLiteral(R"sh(exec "$0" "$(printf "%b" "$1")")sh");
            command << octal(arguments.value(0));
        } else {
            for (const QByteArray &argument : arguments)
                command << QFile::decodeName(argument);
        }
        process->start(command.takeFirst(), command);
        return process;
    }

private:
    static bool isText(const QByteArray &bytes) { return QFile::encodeName(QFile::decodeName(bytes)) == bytes; }

    const TestWorld &m_world;
    QString m_binary = PlayerProcess::binary();
    // The world's folder belongs to whoever runs the test.
    const bool m_asRoot = QFileInfo(m_world.root()).ownerId() == 0;
    bool m_asNobody = false;
};

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void hostileInput_data();
    void hostileInput();

private:
    QString caption() const { return m_world->storedValue(kSection, QStringLiteral("Caption")); }
    QString recent0() const { return m_world->storedValue(kSection, QStringLiteral("Recent0")); }
    // Runs a later start with the argument to its end; fails the test when it does not end or complains.
    void handOver(const QByteArray &argument);
    // Hands over the next of two long media files and waits until it runs.
    void playNextGoodFile();

    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<Runner> m_runner;
    std::unique_ptr<QProcess> m_player;
    QString m_inputs;
    int m_good = 0;
};

void TestHostileInput::initTestCase() {
    if (!QFileInfo::exists(PlayerProcess::binary()))
        QFAIL("build/zendrel is missing");
    // Timed null audio: the long media really run while the test looks at them.
    m_world = std::make_unique<TestWorld>(TestWorld::Options{true, false});
    m_inputs = m_world->files();
    for (const char *name : {"good-a.wav", "good-b.wav", "item.wav"})
        QVERIFY(!TestMedia::makeWav(m_inputs + QLatin1Char('/') + QLatin1String(name), 120, 440, 4000).isEmpty());
    m_runner = std::make_unique<Runner>(*m_world);
    QString why;
    if (!m_runner->dropPrivileges(&why))
        qWarning("running the player as root (%s): the unreadable file is readable to it, that case is skipped",
                 qPrintable(why));
    m_player.reset(m_runner->start({}));
    QVERIFY(PlayerProcess::waitUntilRunning(*m_world, m_player.get()));
    playNextGoodFile();
    QVERIFY(!QTest::currentTestFailed());
}

void TestHostileInput::cleanupTestCase() {
    if (m_player) {
        QVERIFY(PlayerProcess::stop(m_player.get()));
        QCOMPARE(m_player->exitStatus(), QProcess::NormalExit);
    }
    // Qt cannot remove the files whose names are no UTF-8 with the world.
    if (m_world)
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_world->root()});
}

void TestHostileInput::handOver(const QByteArray &argument) {
    std::unique_ptr<QProcess> later(m_runner->start({argument}));
    // The later start's own bounds are 2 s to find the window and 10 s for the reply.
    if (!later->waitForFinished(30000)) {
        later->kill();
        later->waitForFinished();
        QFAIL("the later start did not end");
    }
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(later->readAllStandardError()), QString()); // it was handed over
}

void TestHostileInput::playNextGoodFile() {
    const QString name = m_good++ % 2 == 0 ? QStringLiteral("good-a.wav") : QStringLiteral("good-b.wav");
    handOver(path(m_inputs + QLatin1Char('/') + name));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(caption(), name + QStringLiteral(" - Zendrel"), 10000);
}

void TestHostileInput::hostileInput_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].tag) << i;
}

void TestHostileInput::hostileInput() {
    QFETCH(int, index);
    const Case &input = cases()[index];
    if (QByteArray(input.tag) == "unreadable file" && m_runner->asRoot() && !m_runner->asNobody())
        QSKIP("root reads any file and no other user is at hand");
    const QString dir = m_inputs + QStringLiteral("/case%1").arg(index);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::copy(m_inputs + QStringLiteral("/item.wav"), dir + QStringLiteral("/item.wav")));
    const QByteArray argument = input.make(dir);
    if (argument.isEmpty())
        QSKIP("the input cannot be made here (ffmpeg?)");
    const QString before = caption();

    handOver(argument);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_player->state(), QProcess::Running);
    // Every road through OpenPath records the path, also when nothing opens.
    // Stored so that it reads back as the same bytes.
    QTRY_COMPARE_WITH_TIMEOUT(PathToBytes(recent0()), argument, 5000);
    switch (input.outcome) {
    case Outcome::NotOpened:
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QStringLiteral("Zendrel"), 10000);
        break;
    case Outcome::Untouched:
        QCOMPARE(caption(), before);
        break;
    case Outcome::Plays:
        QTRY_COMPARE_WITH_TIMEOUT(caption(), QString::fromUtf8(input.plays) + QStringLiteral(" - Zendrel"), 10000);
        break;
    }
    // And it takes the next file.
    playNextGoodFile();
    QCOMPARE(m_player->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
