// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

TApplication *Application = nullptr;

TApplication::TApplication(QObject *parent) : QObject(parent) {
    Q_ASSERT(qApp);
    Application = this;
    // A closed main form must not end the loop by itself: Exit does, and hiding to the tray must not.
    qApp->setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString &title) {
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void TApplication::AddForm(QWidget *form) {
    if (!m_mainForm)
        m_mainForm = form;
}

int TApplication::Run() {
    if (m_terminated)
        return 0;
    if (m_mainForm)
        m_mainForm->show();
    m_running = true;
    const int result = QApplication::exec();
    m_running = false;
    return result;
}

void TApplication::Terminate() {
    m_terminated = true;
    if (m_running)
        QApplication::exit(0);
}

void TApplication::ReportStoreFailure(const QString &message) {
    ReportStoreFailure(message, lcSettings, "storing a setting");
}

void TApplication::ReportStoreFailure(const QString &message, const QLoggingCategory &(*category)(),
                                      const char *doing) {
    // The tick writes twice a second: each message is said once, not at every beat.
    if (!m_storeFailuresSaid.contains(message)) {
        m_storeFailuresSaid.insert(message);
        qCWarning(category, "%s: %s", doing, qUtf8Printable(message));
    }
    if (m_storeFailureTold)
        return;
    m_storeFailureTold = true;
    QTimer::singleShot(0, this, [this, message] {
        if (!m_terminated)
            ShowException(message);
    });
}

void TApplication::Minimize() {
    if (m_mainForm)
        m_mainForm->showMinimized();
}

QMessageBox::StandardButton TApplication::MessageBox(const QString &text, const QString &caption,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    return m_dialogs->messageBox(QApplication::activeWindow(), text, caption, icon, buttons);
}

void TApplication::ShowException(const QString &message) {
    const QString text = message + QLatin1Char('.');
    Q_EMIT exceptionShown(text);
    m_dialogs->messageBox(QApplication::activeWindow(), text, m_title, QMessageBox::Critical, QMessageBox::Ok);
}

void TApplication::SetDialogs(TDialogs *dialogs) {
    m_dialogs = dialogs ? dialogs : &m_qtDialogs;
}
