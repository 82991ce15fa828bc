// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// The formats people have today beside the classic ones, in each entry's masks.
const char *const kNewAudio = ";*.m4a;*.mka;*.ogg;*.oga;*.opus;*.flac;*.aac;*.wma";
const char *const kNewVideo = ";*.mp4;*.m4v;*.mkv;*.webm;*.ogv;*.wmv;*.3gp";
// A disc's title files and broadcast recordings.
const char *const kDiscVideo = ";*.vob;*.ts;*.m2ts;*.mts";

QString masks(const char *classic, const char *added = "", const char *more = "", const char *last = "") {
    return QLatin1String(classic) + QLatin1String(added) + QLatin1String(more) + QLatin1String(last);
}

} // namespace

QList<TFileFilter> MediaFileFilters() {
    return {
        {QCoreApplication::translate("Dialogs", "All Active Movie and play list files"),
         masks("*.m3u;*.lst;*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;"
               "*.mov;*.avi;*.m3u8",
               kNewAudio, kNewVideo, kDiscVideo)},
        PlayListFileFilter(),
        {QCoreApplication::translate("Dialogs", "All audio files"),
         masks("*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpa;*.mp2;*.mp3", kNewAudio)},
        {QCoreApplication::translate("Dialogs", "All video files"),
         masks("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;*.mov;*.avi", kNewVideo, kDiscVideo)},
        {QCoreApplication::translate("Dialogs", "MPEG files"),
         QStringLiteral("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3")},
        {QCoreApplication::translate("Dialogs", "Quick Time files"), QStringLiteral("*.qt;*.mov")},
        {QCoreApplication::translate("Dialogs", "Video For Windows files"), QStringLiteral("*.avi")},
        {QCoreApplication::translate("Dialogs", "All files"), QStringLiteral("*")},
    };
}

TFileFilter PlayListFileFilter() {
    return {QCoreApplication::translate("Dialogs", "Play list files (*.m3u;*.lst)"),
            QStringLiteral("*.m3u;*.lst;*.m3u8")};
}

QStringList TFileFilter::maskList() const {
    return masks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList TDialogs::qtFilters(const QList<TFileFilter> &filters) {
    QStringList result;
    for (const TFileFilter &filter : filters)
        result.append(filter.description + QStringLiteral(" (") + filter.maskList().join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    return result;
}

namespace {

void prepare(QFileDialog &dialog, const TFileRequest &request) {
    dialog.setWindowTitle(request.title);
    // Qt filters by the last "(...)" of each entry; hiding it shows the label alone, as given.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    const QStringList filters = TDialogs::qtFilters(request.filters);
    dialog.setNameFilters(filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size())
        dialog.selectNameFilter(filters[request.selectedFilter]);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
}

} // namespace

QStringList TQtDialogs::getOpenFileNames(QWidget *parent, const TFileRequest &request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One file: a typed name need not exist. Several: Qt takes only existing ones.
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The toolkit answers with "/" on every host: the program holds the host's own form.
    QStringList files = dialog.selectedFiles();
    for (QString &file : files)
        file = QDir::toNativeSeparators(file);
    return files;
}

QString TQtDialogs::getSaveFileName(QWidget *parent, const TFileRequest &request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

QMessageBox::StandardButton TQtDialogs::messageBox(QWidget *parent, const QString &text, const QString &caption,
                                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    // Texts carry file names and URLs from outside: never read as markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> TQtDialogs::getText(QWidget *parent, const QString &title, const QString &label,
                                           const QString &initial) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.resize(420, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
