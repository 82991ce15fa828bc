// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationSignals.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <csignal>
#include <windows.h>

// The console's control events (Ctrl+C, Ctrl+Break, the console closed, log
// off, shut down) and the session's end (WM_ENDSESSION to a window of ours)
// become terminationRequested on the GUI thread, carrying the signal number
// the Linux back end would give: SIGINT for Ctrl+C, SIGHUP for a closed
// console, SIGTERM for the rest.
namespace {

constexpr int kHangUp = 1; // SIGHUP's number, which Windows lacks

QPointer<TerminationSignals> g_receiver;

void deliver(int number) {
    if (TerminationSignals *receiver = g_receiver.data())
        QMetaObject::invokeMethod(
            receiver, [receiver, number] { Q_EMIT receiver->terminationRequested(number); }, Qt::QueuedConnection);
}

BOOL WINAPI onConsoleControl(DWORD type) {
    switch (type) {
    case CTRL_C_EVENT:
        deliver(SIGINT);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        deliver(kHangUp);
        break;
    default:
        deliver(SIGTERM);
        break;
    }
    // The system ends the process when this returns for a close, log-off or
    // shut-down: give the GUI thread a moment to store the settings.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        ::Sleep(2000);
    return TRUE;
}

class SessionEndFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam) {
            // The session ends once this returns: end now, on this thread.
            if (TerminationSignals *receiver = g_receiver.data())
                Q_EMIT receiver->terminationRequested(SIGTERM);
        }
        return false;
    }
};

SessionEndFilter g_sessionEnd;

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    g_receiver = this;
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installNativeEventFilter(&g_sessionEnd);
}

TerminationSignals::~TerminationSignals() {
    ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(&g_sessionEnd);
    g_receiver = nullptr;
}

void TerminationSignals::Reassert() {
    // Console handlers stack; nothing of the engine's replaces ours.
}

void TerminationSignals::readPipe() {}
