// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"
#include "components/MRUManager.h"
#include "components/TrayIcon.h"
#include "handoff/CommandLine.h"
#include "playlist/frmPLEditor.h"
#include "settings/RegIniFile.h"
#include "tests/support/PlayerFixture.h"

#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

namespace {

struct Expected {
    int led;
    QString hint;
    QString caption;
};

void checkTick(PlayerFixture &f, const Expected &expected) {
    const bool phase = f.form->LedPhase();
    f.form->LedTimerTimer();
    QCOMPARE(f.form->LedIndex(), expected.led);
    QCOMPARE(f.part<QToolButton>("TBPlay")->toolTip(), expected.hint);
    QCOMPARE(f.form->Caption(), expected.caption);
    QCOMPARE(Application->Title(), expected.caption);
    QCOMPARE(f.part<TTrayIcon>("TrayIcon")->Hint(), expected.caption);
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")), expected.caption);
    QCOMPARE(f.form->LedPhase(), !phase);
}

} // namespace

class TestLights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        CommandLine.clear();
        CommandLinePath.clear();
    }
    void tickStates();
    void panelsArePutBack();
    void firstTickHandsOverOwnCommandLineOnce();
    void emptyCommandLineSendsNothing();
    void ownHandOffBoxLeavesTheTickRunning();
    void storeThatCannotBeWrittenStopsNothing_data();
    void storeThatCannotBeWrittenStopsNothing();
    void storeRefusingTheTickIsWarned();
    void resumeStoreThatCannotBeWrittenIsTold();
    void startThatThrowsEndsInFailure_data();
    void startThatThrowsEndsInFailure();
    void titleBarShowsTheCaptionExactly_data();
    void titleBarShowsTheCaptionExactly();
    void captionLongerThanTrayHint();
};

void TestLights::tickStates() {
    PlayerFixture f({true, false}, false);
    f.part<QTimer>("LedTimer")->stop();
    const QString wav = f.makeItems(1, 20).first();
    QCOMPARE(f.form->LedIndex(), 1); // dark green before the first tick
    checkTick(f, {3, QStringLiteral("Open"), QStringLiteral("Zendrel")});
    QVERIFY(!f.part<TTrayIcon>("TrayIcon")->Animated());

    // Between the hand-over and its open completion: as nothing open.
    f.form->OpenPath(wav);
    QVERIFY(f.form->Playback().opening());
    checkTick(f, {3, QStringLiteral("Open"), QStringLiteral("Zendrel")});

    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    const int lit = f.form->LedPhase() ? 0 : 1;
    checkTick(f, {lit, QStringLiteral("Pause"), QStringLiteral("a.wav - Zendrel")});
    QVERIFY(f.part<TTrayIcon>("TrayIcon")->Animated());
    checkTick(f, {1 - lit, QStringLiteral("Pause"), QStringLiteral("a.wav - Zendrel")});

    f.form->TBPlayClick();
    QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    checkTick(f, {1, QStringLiteral("Play"), QStringLiteral("a.wav - Zendrel")}); // paused keeps the caption
    QVERIFY(!f.part<TTrayIcon>("TrayIcon")->Animated());

    // Stopped at the end of the medium, which stays open.
    f.movie()->SetCurrentPosition(f.movie()->Duration() - 0.05);
    f.form->TBPlayClick();
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), psStopped, 5000);
    QVERIFY(f.form->Playback().mediaOpen());
    checkTick(f, {1, QStringLiteral("Play"), QStringLiteral("Zendrel")});
    QVERIFY(!f.part<TTrayIcon>("TrayIcon")->Animated());
}

void TestLights::panelsArePutBack() {
    PlayerFixture f;
    f.part<QTimer>("LedTimer")->stop();
    f.movie()->SetShowControls(true);
    f.movie()->SetShowDisplay(false);
    f.form->LedTimerTimer();
    QCOMPARE(f.movie()->ShowControls(), false);
    QCOMPARE(f.movie()->ShowDisplay(), true);
}

void TestLights::firstTickHandsOverOwnCommandLineOnce() {
    ensureApplication();
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/own \"line\".wav"), 0.3);
    CommandLine = BuildCommandLine({wav}, world.files());
    CommandLinePath = wav;
    TPlayerForm form(nullptr, TPlayerForm::Options{true});
    partOf<QTimer>(form, "LedTimer")->stop();
    QVERIFY(form.HandOffPending());
    form.LedTimerTimer();
    QVERIFY(!form.HandOffPending());
    QTRY_COMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), wav);
    QTRY_COMPARE(form.ActiveMovie()->FileName(), wav);
    form.LedTimerTimer();
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("1"));
}

// The first start's own file opens from the loop, not inside the tick: a box
// it raises must leave the light running, and comes up once.
void TestLights::ownHandOffBoxLeavesTheTickRunning() {
    ensureApplication();
    TestWorld world;
    ScriptedDialogs dialogs;
    const QString gone = world.files() + QStringLiteral("/gone.m3u");
    CommandLine = BuildCommandLine({gone}, world.files());
    CommandLinePath = gone;
    TPlayerForm form(nullptr, TPlayerForm::Options{true});
    QSignalSpy ticks(partOf<QTimer>(form, "LedTimer"), &QTimer::timeout);
    int ticksUnderTheBox = 0;
    dialogs.whileMessageShown = [&] {
        const int before = ticks.count();
        (void)QTest::qWaitFor([&] { return ticks.count() >= before + 3; }, 5000);
        ticksUnderTheBox = ticks.count() - before;
    };
    QTRY_COMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text, QStringLiteral("Cannot open file ") + gone + QStringLiteral("."));
    QVERIFY2(ticksUnderTheBox >= 3, qPrintable(QString::number(ticksUnderTheBox)));
    QCOMPARE(dialogs.deepestMessage, 1);
    QVERIFY(!form.HandOffPending());
}

void TestLights::emptyCommandLineSendsNothing() {
    PlayerFixture f;
    f.part<QTimer>("LedTimer")->stop();
    QVERIFY(f.form->HandOffPending());
    f.form->LedTimerTimer();
    QVERIFY(!f.form->HandOffPending());
    QVERIFY(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")).isEmpty());
}

void TestLights::storeThatCannotBeWrittenStopsNothing_data() {
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("refused before the start") << true;
    QTest::newRow("refused during the run") << false;
}

void TestLights::storeThatCannotBeWrittenStopsNothing() {
    QFETCH(bool, beforeStart);
    TApplication run; // "once" is once for each run of the program
    run.SetTitle(QStringLiteral("Zendrel"));
    TestWorld world({true, false});
    ScriptedDialogs dialogs;
    const QString first = TestMedia::makeWav(world.files() + QStringLiteral("/first.wav"), 20);
    const QString second = TestMedia::makeWav(world.files() + QStringLiteral("/second.wav"), 20);
    CommandLine = first;
    CommandLinePath = first;
    // A regular file stands where the config folder should be.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
    TestMedia::makeFile(world.root() + QStringLiteral("/blocker"), "x");
    const auto refuse = [&] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(world.root() + QStringLiteral("/blocker/config")));
    };
    if (beforeStart)
        refuse();
    // All three windows, as a start makes them: none may stop it.
    TPlayerForm form(nullptr, TPlayerForm::Options{false});
    TformPLEditor editor(&form);
    TAboutForm about;
    partOf<QTimer>(form, "LedTimer")->stop();
    if (!beforeStart)
        refuse();
    QString expected;
    try {
        TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("x"));
        QFAIL("the store took the write");
    } catch (const EZendrelError &error) {
        expected = error.message() + QLatin1Char('.');
    }

    // The first tick still makes the own hand-off, and the file plays.
    form.LedTimerTimer();
    QVERIFY(!form.HandOffPending());
    QCOMPARE(form.LedIndex(), 3);
    QTRY_COMPARE(form.ActiveMovie()->CurrentState(), psRunning);
    form.LedTimerTimer();
    QVERIFY(form.LedIndex() == 0 || form.LedIndex() == 1);
    QCOMPARE(partOf<QToolButton>(form, "TBPlay")->toolTip(), QStringLiteral("Pause"));
    QCOMPARE(form.Caption(), QStringLiteral("first.wav - Zendrel"));
    QCOMPARE(partOf<TTrayIcon>(form, "TrayIcon")->Hint(), QStringLiteral("first.wav - Zendrel"));

    // Another open: it plays, and the recent list keeps both in memory.
    form.OpenPath(second);
    QTRY_COMPARE(form.ActiveMovie()->FileName(), second);
    QTRY_COMPARE(form.ActiveMovie()->CurrentState(), psRunning);
    form.LedTimerTimer();
    QCOMPARE(form.Caption(), QStringLiteral("second.wav - Zendrel"));
    QCOMPARE(partOf<TMRUManager>(form, "MRUManager")->Strings(), (QStringList{second, first}));
    QVERIFY(!partOf<TMRUManager>(form, "MRUManager")->RecentMenu()->actions().isEmpty());

    // Told once, with the store's own message, from the event loop.
    QTRY_COMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text, expected);
    QCOMPARE(dialogs.messages.first().icon, QMessageBox::Critical);
    form.ContinuousPlay1Click();
    QVERIFY(form.Playback().continuousPlay());
    // The open dialog stores its folder too.
    dialogs.openAnswers.enqueue({first});
    form.ToolbarButton971Click();
    QTRY_COMPARE(form.ActiveMovie()->FileName(), first);
    form.LedTimerTimer();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.messages.size(), 1);
}

// The timer's own beats write "Caption" into a store that refuses it: the
// refusal is said as a warning, with what was being done, and the light goes
// on beating.
void TestLights::storeRefusingTheTickIsWarned() {
    TApplication run;
    run.SetTitle(QStringLiteral("Zendrel"));
    TestWorld world({true, false});
    ScriptedDialogs dialogs;
    TPlayerForm form(nullptr, TPlayerForm::Options{false});
    QSignalSpy ticks(&form, &TPlayerForm::ticked);
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
    TestMedia::makeFile(world.root() + QStringLiteral("/blocker"), "x");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(world.root() + QStringLiteral("/blocker/config")));
    QString refusal;
    try {
        TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel"));
        QFAIL("the store took the write");
    } catch (const EZendrelError &error) {
        refusal = error.message();
    }
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("storing a setting: ") + refusal));

    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 5000);
    const auto *play = form.findChild<QToolButton *>(QStringLiteral("TBPlay"));
    QVERIFY(play);
    QCOMPARE(play->toolTip(), QStringLiteral("Open"));
    QCOMPARE(form.Caption(), QStringLiteral("Zendrel"));
    QVERIFY(partOf<QTimer>(form, "LedTimer")->isActive());
    QTRY_COMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text, refusal + QLatin1Char('.'));
}

// Where media were left cannot be stored: told as a refused settings write
// is, once per run for both stores, and playing goes on.
void TestLights::resumeStoreThatCannotBeWrittenIsTold() {
    TApplication run;
    run.SetTitle(QStringLiteral("Zendrel"));
    TestWorld world({true, false});
    ScriptedDialogs dialogs;
    const QString film = TestMedia::makeWav(world.files() + QStringLiteral("/film.wav"), 360, 440, 4000);
    const QString other = TestMedia::makeWav(world.files() + QStringLiteral("/other.wav"), 20);
    QVERIFY(!film.isEmpty() && !other.isEmpty());
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_STATE_HOME", state);
        qputenv("XDG_CONFIG_HOME", config);
    });
    // A regular file stands where the state folder should be.
    TestMedia::makeFile(world.root() + QStringLiteral("/blocker"), "x");
    qputenv("XDG_STATE_HOME", QFile::encodeName(world.root() + QStringLiteral("/blocker/state")));
    TPlayerForm form(nullptr, TPlayerForm::Options{false});
    partOf<QTimer>(form, "LedTimer")->stop();
    const auto leaveFilm = [&] {
        form.OpenPath(film);
        QTRY_VERIFY(form.Playback().mediaOpen() && form.ActiveMovie()->FileName() == film);
        form.ActiveMovie()->SetCurrentPosition(200);
        QTRY_VERIFY(form.ActiveMovie()->CurrentPosition() >= 200);
        form.OpenPath(other);
        QTRY_VERIFY(form.Playback().mediaOpen() && form.ActiveMovie()->FileName() == other);
    };
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^storing where media were left: Cannot keep where media "
                                                           "were left in .*/blocker/state/zendrel/positions: ")));
    leaveFilm();
    QTRY_COMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages.first().text.startsWith(QStringLiteral("Cannot keep where media were left in ") +
                                                      world.root() +
                                                      QStringLiteral("/blocker/state/zendrel/positions")),
             qPrintable(dialogs.messages.first().text));
    QCOMPARE(dialogs.messages.first().icon, QMessageBox::Critical);
    QCOMPARE(form.ActiveMovie()->CurrentState(), psRunning);

    // Neither the next refusal of the same store nor one of the settings store is told again in this run.
    leaveFilm();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(world.root() + QStringLiteral("/blocker/config")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^storing a setting: ")));
    form.ContinuousPlay1Click();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.messages.size(), 1);
}

// The first start as the program runs it: an error that escapes while the
// windows are made is shown once, and the program ends in failure.
void TestLights::startThatThrowsEndsInFailure_data() {
    QTest::addColumn<QString>("error"); // empty: none
    QTest::addColumn<int>("exitCode");
    QTest::newRow("the program's error") << QStringLiteral("zendrel") << 1;
    QTest::newRow("a standard error") << QStringLiteral("standard") << 1;
    QTest::newRow("a start that ends with Exit") << QString() << 0;
}

void TestLights::startThatThrowsEndsInFailure() {
    QFETCH(QString, error);
    QFETCH(int, exitCode);
    TApplication run;
    run.SetTitle(QStringLiteral("Zendrel"));
    TestWorld world;
    ScriptedDialogs dialogs;
    const int result = run.RunProgram([&] {
        TPlayerForm form(nullptr, TPlayerForm::Options{false});
        partOf<QTimer>(form, "LedTimer")->stop();
        if (error == QLatin1String("zendrel"))
            throw EZendrelError(QStringLiteral("Cannot make the windows"));
        if (error == QLatin1String("standard"))
            throw std::runtime_error("out of something");
        run.Terminate();
        run.Run();
    });
    QCOMPARE(result, exitCode);
    if (error.isEmpty()) {
        QVERIFY(dialogs.messages.isEmpty());
        return;
    }
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text, error == QLatin1String("zendrel")
                                                ? QStringLiteral("Cannot make the windows.")
                                                : QStringLiteral("out of something."));
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("Zendrel"));
    QCOMPARE(dialogs.messages.first().icon, QMessageBox::Critical);
}

void TestLights::titleBarShowsTheCaptionExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown"); // the name as the caption shows it
    QTest::newRow("one placeholder") << QStringLiteral("ü [*] x.wav") << QStringLiteral("ü [*] x.wav");
    QTest::newRow("two in a row") << QStringLiteral("[*][*].wav") << QStringLiteral("[*][*].wav");
    QTest::newRow("two apart") << QStringLiteral("a[*]b[*]c.wav") << QStringLiteral("a[*]b[*]c.wav");
    // Names are never markup, one line, and keep their direction marks to themselves.
    QTest::newRow("markup") << QStringLiteral("<h1>big &lt; <img src=c.png>.wav")
                            << QStringLiteral("<h1>big &lt; <img src=c.png>.wav");
    QTest::newRow("a line break") << QStringLiteral("two\nlines.wav") << QStringLiteral("two lines.wav");
    QTest::newRow("a right-to-left override")
        << QStringLiteral("\u202Eabc.wav") << QStringLiteral("\u2068\u202Eabc.wav\u2069");
}

void TestLights::titleBarShowsTheCaptionExactly() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    PlayerFixture f({true, false}, false);
    f.part<QTimer>("LedTimer")->stop();
    f.form->winId();
    const QString wav = TestMedia::makeWav(f.world->files() + QLatin1Char('/') + name, 20);
    f.form->OpenPath(wav);
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.form->LedTimerTimer();
    const QString caption = shown + QStringLiteral(" - Zendrel");
    QCOMPARE(f.form->windowHandle()->title(), caption);
    QCOMPARE(f.form->Caption(), caption);
    // A tip is shown as markup where it looks like it; word joiners keep it text.
    const QString hint = f.part<TTrayIcon>("TrayIcon")->Hint();
    QVERIFY2(!Qt::mightBeRichText(hint), qPrintable(hint));
    QCOMPARE(QString(hint).remove(QChar(0x2060)), caption);
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")), caption);
}

void TestLights::captionLongerThanTrayHint() {
    PlayerFixture f({true, false}, false);
    f.part<QTimer>("LedTimer")->stop();
    const QString name = QString(70 - 10, QLatin1Char('n')) + QStringLiteral(".wav"); // "<name> - Zendrel" is 74
    const QString wav = TestMedia::makeWav(f.world->files() + QLatin1Char('/') + name, 20);
    f.form->OpenPath(wav);
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.form->LedTimerTimer();
    const QString caption = name + QStringLiteral(" - Zendrel");
    QCOMPARE(f.part<TTrayIcon>("TrayIcon")->Hint(), caption);
    QCOMPARE(f.part<TTrayIcon>("TrayIcon")->ToolTip(), caption.left(63));
}

QTEST_MAIN(TestLights)
#include "tst_lights.moc"
