#include "app/CommandLine.h"
#include "components/TrayIcon.h"
#include "tests/player/PlayerFixture.h"

#include <QTimer>
#include <QToolButton>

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
    QCOMPARE(f.form->TBPlay()->toolTip(), expected.hint);
    QCOMPARE(f.form->windowTitle(), expected.caption);
    QCOMPARE(Application->Title(), expected.caption);
    QCOMPARE(f.form->TrayIcon()->Hint(), expected.caption);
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
    void failedTickRetriesHandOff();
    void captionLongerThanTrayHint();
};

void TestLights::tickStates() {
    PlayerFixture f({true, false}, false);
    f.form->LedTimer()->stop();
    const QString wav = f.makeItems(1, 20).first();
    QCOMPARE(f.form->LedIndex(), 1); // dark green before the first tick
    checkTick(f, {3, QStringLiteral("Open"), QStringLiteral("Zendrel")});
    QVERIFY(!f.form->TrayIcon()->Animated());

    // Between the hand-over and its open completion: as nothing open.
    f.form->OpenPath(wav);
    QVERIFY(f.form->Opening());
    checkTick(f, {3, QStringLiteral("Open"), QStringLiteral("Zendrel")});

    QTRY_COMPARE(f.movie()->CurrentState(), 2);
    const int lit = f.form->LedPhase() ? 0 : 1;
    checkTick(f, {lit, QStringLiteral("Pause"), QStringLiteral("a.wav - Zendrel")});
    QVERIFY(f.form->TrayIcon()->Animated());
    checkTick(f, {1 - lit, QStringLiteral("Pause"), QStringLiteral("a.wav - Zendrel")});

    f.form->TBPlayClick();
    QTRY_COMPARE(f.movie()->CurrentState(), 1);
    checkTick(f, {1, QStringLiteral("Play"), QStringLiteral("a.wav - Zendrel")}); // paused keeps the caption
    QVERIFY(!f.form->TrayIcon()->Animated());

    // Stopped at the end of the medium, which stays open.
    f.movie()->SetCurrentPosition(f.movie()->Duration() - 0.05);
    f.form->TBPlayClick();
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), 0, 5000);
    QVERIFY(f.form->MediaOpen());
    checkTick(f, {1, QStringLiteral("Play"), QStringLiteral("Zendrel")});
    QVERIFY(!f.form->TrayIcon()->Animated());
}

void TestLights::panelsArePutBack() {
    PlayerFixture f;
    f.form->LedTimer()->stop();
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
    form.LedTimer()->stop();
    QVERIFY(form.HandOffPending());
    form.LedTimerTimer();
    QVERIFY(!form.HandOffPending());
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), wav);
    QTRY_COMPARE(form.ActiveMovie()->FileName(), wav);
    form.LedTimerTimer();
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("RecentCount")), QStringLiteral("1"));
}

void TestLights::emptyCommandLineSendsNothing() {
    PlayerFixture f;
    f.form->LedTimer()->stop();
    QVERIFY(f.form->HandOffPending());
    f.form->LedTimerTimer();
    QVERIFY(!f.form->HandOffPending());
    QVERIFY(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")).isEmpty());
}

void TestLights::failedTickRetriesHandOff() {
    ensureApplication();
    TestWorld world;
    const QString wav = TestMedia::makeWav(world.files() + QStringLiteral("/retry.wav"), 0.3);
    CommandLine = wav;
    CommandLinePath = wav;
    TPlayerForm form(nullptr, TPlayerForm::Options{true});
    form.LedTimer()->stop();
    // The caption cannot be stored: the tick fails before its hand-off step.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    TestMedia::makeFile(world.root() + QStringLiteral("/blocker"), "x");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(world.root() + QStringLiteral("/blocker/config")));
    form.LedTimerTimer();
    QVERIFY(form.HandOffPending());
    qputenv("XDG_CONFIG_HOME", config);
    form.LedTimerTimer();
    QVERIFY(!form.HandOffPending());
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Recent0")), wav);
}

void TestLights::captionLongerThanTrayHint() {
    PlayerFixture f({true, false}, false);
    f.form->LedTimer()->stop();
    const QString name = QString(70 - 10, QLatin1Char('n')) + QStringLiteral(".wav"); // "<name> - Zendrel" is 74
    const QString wav = TestMedia::makeWav(f.world->files() + QLatin1Char('/') + name, 20);
    f.form->OpenPath(wav);
    QTRY_COMPARE(f.movie()->CurrentState(), 2);
    f.form->LedTimerTimer();
    const QString caption = name + QStringLiteral(" - Zendrel");
    QCOMPARE(f.form->TrayIcon()->Hint(), caption);
    QCOMPARE(f.form->TrayIcon()->ToolTip(), caption.left(63));
}

QTEST_MAIN(TestLights)
#include "tst_lights.moc"
