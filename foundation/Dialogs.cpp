// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// The formats people have today beside the classic ones, in each entry's masks.
const char *const kNewAudio = ";*.m4a;*.mka;*.ogg;*.oga;*.opus;*.flac;*.aac;*.wma";
const char *const kNewVideo = ";*.mp4;*.m4v;*.mkv;*.webm;*.ogv;*.wmv;*.3gp";

QString masks(const char *classic, const char *added = "", const char *more = "") {
    return QLatin1String(classic) + QLatin1String(added) + QLatin1String(more);
}

} // namespace

QList<TFileFilter> MediaFileFilters() {
    return {
        {QStringLiteral("All Active Movie and play list files"),
         masks("*.m3u;*.lst;*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;"
               "*.mov;*.avi;*.m3u8",
               kNewAudio, kNewVideo)},
        PlayListFileFilter(),
        {QStringLiteral("All audio files"), masks("*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpa;*.mp2;*.mp3", kNewAudio)},
        {QStringLiteral("All video files"),
         masks("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;*.mov;*.avi", kNewVideo)},
        {QStringLiteral("MPEG files"), QStringLiteral("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3")},
        {QStringLiteral("Quick Time files"), QStringLiteral("*.qt;*.mov")},
        {QStringLiteral("Video For Windows files"), QStringLiteral("*.avi")},
        {QStringLiteral("All files"), QStringLiteral("*")},
    };
}

TFileFilter PlayListFileFilter() {
    return {QStringLiteral("Play list files (*.m3u;*.lst)"), QStringLiteral("*.m3u;*.lst;*.m3u8")};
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
