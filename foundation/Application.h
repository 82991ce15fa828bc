// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "foundation/Dialogs.h"
#include "foundation/EZendrelError.h"
#include "foundation/LogCategories.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdlib>
#include <memory>

class QWidget;

// The application object: title, main form, the message loop, terminate and
// minimise, and the standard exception box. Built over an existing
// QApplication; one instance, reachable as `Application`.
//
// User-driven handlers run inside Guard(), which sits where Qt calls in (a
// connection or an event override, through RunGuarded), never inside the
// handler: an EZendrelError (or any standard exception) escaping them is shown
// as "<message>." with the title as caption, the critical icon and OK, and the
// program carries on. No exception crosses a Qt frame.
class TApplication : public QObject {
    Q_OBJECT
public:
    explicit TApplication(QObject *parent = nullptr);
    ~TApplication() override;

    QString Title() const { return m_title; }
    void SetTitle(const QString &title);

    // The first form registered becomes the main form.
    void AddForm(QWidget *form);
    QWidget *MainForm() const { return m_mainForm; }

    // Shows the main form and runs the loop until Terminate(); returns at
    // once when Terminate() was called before.
    int Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    void Minimize();

    QMessageBox::StandardButton MessageBox(const QString &text, const QString &caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    void ShowException(const QString &message);
    // A store that refuses writes (the settings, where media were left) is
    // told once per run, whichever store it was, from the event loop: it must
    // stop neither the start nor the tick. Each message is also said once as a
    // warning, "<doing>: <message>" on the store's category (the settings':
    // "storing a setting" on zendrel.settings).
    void ReportStoreFailure(const QString &message);
    void ReportStoreFailure(const QString &message, const QLoggingCategory &(*category)(), const char *doing);

    // Runs the program's start and its loop: 0 when they end as Exit ends
    // them; an error that escapes is shown in the exception box, and the run
    // then ends in failure (EXIT_FAILURE), so that a caller can tell.
    template<class F> int RunProgram(F &&program) noexcept {
        try {
            program();
            return 0;
        } catch (const EZendrelError &error) {
            ShowException(error.message());
        } catch (const std::exception &error) {
            // Any other error would end the program without a word.
            ShowException(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            qCWarning(lcFoundation, "the program's start: an unknown error");
        }
        return EXIT_FAILURE;
    }

    template<class F> void Guard(F &&handler) noexcept {
        try {
            handler();
        } catch (const EZendrelError &error) {
            ShowException(error.message());
        } catch (const std::exception &error) {
            ShowException(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            qCWarning(lcFoundation, "a handler: an unknown error");
        }
    }

    TDialogs &Dialogs() { return *m_dialogs; }
    // Replaces the dialogs (tests); nullptr puts the real ones back.
    void SetDialogs(TDialogs *dialogs);

Q_SIGNALS:
    void titleChanged(const QString &title);
    // An exception box was shown with this text (message and ".").
    void exceptionShown(const QString &text);

private:
    QString m_title;
    QPointer<QWidget> m_mainForm;
    bool m_terminated = false;
    bool m_running = false;
    bool m_storeFailureTold = false;
    QSet<QString> m_storeFailuresSaid;
    TQtDialogs m_qtDialogs;
    TDialogs *m_dialogs = &m_qtDialogs;
};

extern TApplication *Application;

// Runs a user-driven handler guarded, where Qt calls in: with the application
// object, an error reaches its exception box; without one (a window made
// outside the program, as in tests, or while it goes), the error is swallowed
// and said on the room's category with what was being done.
template<class F> void RunGuarded(const QLoggingCategory &(*category)(), const char *doing, F &&handler) noexcept {
    if (Application) {
        Application->Guard(std::forward<F>(handler));
        return;
    }
    TryOrWarn(category, doing, std::forward<F>(handler));
}

template<class F> void RunGuarded(const QLoggingCategory &(*category)(), F &&handler) noexcept {
    RunGuarded(category, "handling a user action", std::forward<F>(handler));
}

// A write to the settings store whose refusal must stop nothing: the refusal
// goes to the application's store-failure report, or, without the application
// object, is said on the room's category with what was being done. Returns
// whether the write was taken.
template<class F> bool WriteOrReport(const QLoggingCategory &(*category)(), const char *doing, F &&write) noexcept {
    if (!Application)
        return TryOrWarn(category, doing, std::forward<F>(write));
    try {
        std::forward<F>(write)();
        return true;
    } catch (const std::exception &error) {
        Application->ReportStoreFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        qCWarning(category, "%s: an unknown error", doing);
    }
    return false;
}
