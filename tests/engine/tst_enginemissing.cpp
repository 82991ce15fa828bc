// SPDX-License-Identifier: GPL-3.0-or-later
// The engine library cannot be loaded (the suite points the loader at an empty
// libmpv): the start-up box, nothing opened under it, then the program ends.

#include "handoff/CommandLine.h"
#include "tests/support/PlayerFixture.h"

#include <QTimer>

class TestEngineMissing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneBoxThenTheEnd();
};

void TestEngineMissing::oneBoxThenTheEnd() {
    QVERIFY(!TActiveMovie::EngineAvailable());
    PlayerFixture f;
    const QString wav = TestMedia::makeWav(f.world->files() + QStringLiteral("/given.wav"), 0.3);
    CommandLine = wav; // given at the start, as from the command line
    bool timerRunUnderTheBox = true;
    bool ownHandOffUnderTheBox = true;
    bool laterHandOffOpened = true;
    f.dialogs->whileMessageShown = [&] {
        if (f.dialogs->messageDepth > 1)
            return;
        // While the box is up, neither the tick nor a hand-off may open the file (and raise a second box).
        timerRunUnderTheBox = f.form->findChild<QTimer *>(QStringLiteral("LedTimer"))->isActive();
        ownHandOffUnderTheBox = f.form->HandOffPending();
        laterHandOffOpened = f.form->SendHandOff(wav, true);
    };
    QTRY_COMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().text,
             QStringLiteral("ActiveMovie control is not installed or not regitered!"));
    QCOMPARE(f.dialogs->messages.first().caption, QStringLiteral("Error"));
    QVERIFY(!timerRunUnderTheBox);
    QVERIFY(!ownHandOffUnderTheBox);
    QVERIFY(!laterHandOffOpened);
    QVERIFY(Application->Terminated());
    // Nothing after it either, until the loop ends.
    QCOMPARE(f.dialogs->deepestMessage, 1);
    QVERIFY(!f.form->findChild<QTimer *>(QStringLiteral("LedTimer"))->isActive());
    QCOMPARE(f.dialogs->messages.size(), 1);
    CommandLine.clear();
}

QTEST_MAIN(TestEngineMissing)
#include "tst_enginemissing.moc"
