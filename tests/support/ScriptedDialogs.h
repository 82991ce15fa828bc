// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "foundation/Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

// Answers the program's dialogs from a script and records what was asked.
// An unscripted dialog is answered as cancelled (or with the first button).
class ScriptedDialogs : public TDialogs {
public:
    struct MessageCall {
        QString text;
        QString caption;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    ScriptedDialogs();           // installs itself on Application
    ~ScriptedDialogs() override; // puts the real dialogs back

    QQueue<QStringList> openAnswers;
    QQueue<QString> saveAnswers;
    QQueue<QMessageBox::StandardButton> messageAnswers;
    // nullopt: cancelled.
    QQueue<std::optional<QString>> textAnswers;

    QList<TFileRequest> openRequests;
    QList<TFileRequest> saveRequests;
    QList<MessageCall> messages;
    struct TextCall {
        QString title;
        QString label;
        QString initial;
    };
    QList<TextCall> textRequests;

    // Runs while a message box is "up" (after it is recorded), e.g. a nested
    // loop that keeps it open; how deep boxes nest is kept.
    std::function<void()> whileMessageShown;
    int messageDepth = 0;
    int deepestMessage = 0;

    QStringList getOpenFileNames(QWidget *parent, const TFileRequest &request) override;
    QString getSaveFileName(QWidget *parent, const TFileRequest &request) override;
    QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) override;
    std::optional<QString> getText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override;
};
