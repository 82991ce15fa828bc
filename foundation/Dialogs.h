// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// One entry of a file dialog's filter: a description and masks separated by ";".
struct TFileFilter {
    QString description;
    QString masks;

    QStringList maskList() const;
};

// The entries of every media file dialog, the first one selected at first:
// the seven classic ones, today's formats added to the first, third and
// fourth, then "All files". The dialog shows each description as it stands.
QList<TFileFilter> MediaFileFilters();
// The play list entry, alone in the editor's Load and Save dialogs.
TFileFilter PlayListFileFilter();

// What a file dialog is asked to show.
struct TFileRequest {
    QString title;
    QString directory;
    QList<TFileFilter> filters;
    int selectedFilter = 0;
    QString fileName;
    QString defaultSuffix;
    bool multiSelect = false;
    bool promptOverwrite = true;
};

// The seam between the program and its modal dialogs: the real one shows Qt's
// dialogs; tests install a scripted one that records requests and answers them.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // The chosen files; empty when the user cancelled.
    virtual QStringList getOpenFileNames(QWidget *parent, const TFileRequest &request) = 0;
    // The chosen file; empty when the user cancelled.
    virtual QString getSaveFileName(QWidget *parent, const TFileRequest &request) = 0;
    virtual QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) = 0;
    // One line of text, `initial` offered; nullopt when the user cancelled.
    virtual std::optional<QString> getText(QWidget *parent, const QString &title, const QString &label,
                                           const QString &initial) = 0;

    // "Description (*.a *.b)" as Qt's dialogs want it: Qt filters by the last
    // parenthesised list, which the dialog hides.
    static QStringList qtFilters(const QList<TFileFilter> &filters);
};

class TQtDialogs : public TDialogs {
public:
    QStringList getOpenFileNames(QWidget *parent, const TFileRequest &request) override;
    QString getSaveFileName(QWidget *parent, const TFileRequest &request) override;
    QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) override;
    std::optional<QString> getText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override;
};
