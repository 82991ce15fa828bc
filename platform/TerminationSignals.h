// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so the
// program can end the way Exit does (windows destroyed, settings stored).
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Puts the handlers back if a library has replaced them (mpv resets SIGINT
    // and SIGTERM when its terminal is turned off or its core goes). No-op
    // while no object of this class exists.
    static void Reassert();

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    class QSocketNotifier *m_notifier = nullptr;
};
