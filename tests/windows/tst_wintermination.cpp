// SPDX-License-Identifier: GPL-3.0-or-later
// The session's end reaches the program as a termination request, the way
// SIGTERM does on Linux, while the window still stands.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <windows.h> // WM_ENDSESSION, sent as the system sends it

class TstWinTermination : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sessionEndRequestsTermination_data() {
        QTest::addColumn<bool>("ending");
        QTest::addColumn<int>("requests");
        QTest::newRow("session ends") << true << 1;
        QTest::newRow("end called off") << false << 0;
    }
    void sessionEndRequestsTermination() {
        QFETCH(bool, ending);
        QFETCH(int, requests);
        QWindow window;
        window.create();
        TerminationSignals termination;
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        ::SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_ENDSESSION, ending ? TRUE : FALSE, 0);
        QCOMPARE(spy.count(), requests);
        if (requests)
            QCOMPARE(spy.first().value(0).toInt(), 15); // SIGTERM's number
    }

    void noRequestAfterTheObjectIsGone() {
        QWindow window;
        window.create();
        int requests = 0;
        {
            TerminationSignals termination;
            connect(&termination, &TerminationSignals::terminationRequested, this, [&] { ++requests; });
        }
        ::SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_ENDSESSION, TRUE, 0);
        QCoreApplication::processEvents();
        QCOMPARE(requests, 0);
    }
};

QTEST_MAIN(TstWinTermination)
#include "tst_wintermination.moc"
