// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ScriptedDialogs.h"

#include "foundation/Application.h"

ScriptedDialogs::ScriptedDialogs() {
    if (Application)
        Application->SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    if (Application)
        Application->SetDialogs(nullptr);
}

QStringList ScriptedDialogs::getOpenFileNames(QWidget *, const TFileRequest &request) {
    openRequests.append(request);
    return openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
}

QString ScriptedDialogs::getSaveFileName(QWidget *, const TFileRequest &request) {
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

QMessageBox::StandardButton ScriptedDialogs::messageBox(QWidget *, const QString &text, const QString &caption,
                                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    messages.append({text, caption, icon, buttons});
    if (whileMessageShown) {
        deepestMessage = qMax(deepestMessage, ++messageDepth);
        whileMessageShown();
        --messageDepth;
    }
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    for (int bit = 1; bit != 0; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

std::optional<QString> ScriptedDialogs::getText(QWidget *, const QString &title, const QString &label,
                                                const QString &initial) {
    textRequests.append({title, label, initial});
    return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
}
