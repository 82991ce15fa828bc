#include "app/Dialogs.h"

#include <QFileDialog>

QList<TFileFilter> MediaFileFilters() {
    return {
        {QStringLiteral("All Active Movie and play list files"),
         QStringLiteral(
             "*.m3u;*.lst;*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;"
             "*.mov;*.avi")},
        {QStringLiteral("Play list files (*.m3u;*.lst)"), QStringLiteral("*.m3u;*.lst")},
        {QStringLiteral("All audio files"), QStringLiteral("*.wav;*.aiff;*.au;*.mid;*.midi;*.rmi;*.mpa;*.mp2;*.mp3")},
        {QStringLiteral("All video files"),
         QStringLiteral("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3;*.qt;*.mov;*.avi")},
        {QStringLiteral("MPEG files"), QStringLiteral("*.mpeg;*.mpg;*.mpe;*.mpa;*.m1v;*.mp2;*.mp3")},
        {QStringLiteral("Quick Time files"), QStringLiteral("*.qt;*.mov")},
        {QStringLiteral("Video For Windows files"), QStringLiteral("*.avi")},
    };
}

QStringList TDialogs::qtFilters(const QList<TFileFilter> &filters) {
    QStringList result;
    for (const TFileFilter &filter : filters) {
        QString masks = filter.masks;
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(filter.description + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    return result;
}

namespace {

void prepare(QFileDialog &dialog, const TFileRequest &request) {
    dialog.setWindowTitle(request.title);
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
    // A typed name need not exist, as in the player's open dialog.
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString TQtDialogs::getSaveFileName(QWidget *parent, const TFileRequest &request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QMessageBox::StandardButton TQtDialogs::messageBox(QWidget *parent, const QString &text, const QString &caption,
                                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
