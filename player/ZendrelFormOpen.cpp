// SPDX-License-Identifier: GPL-3.0-or-later
// Every road into OpenPath: the open dialog, the recent files, drops, the
// file-name list and the hand-off receiver; and Exit.
#include "player/ZendrelForm.h"

#include "components/MRUManager.h"
#include "components/WindowHook.h"
#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "foundation/Dialogs.h"
#include "foundation/EZendrelError.h"
#include "handoff/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/HeapMemory.h"
#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"
#include "player/FileNameList.h"
#include "player/PlaybackController.h"
#include "settings/ZendrelSettings.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// Reading, splitting and testing a long list leave their scratch memory in
// holes between the lines kept: handed back to the system once the list plays.
constexpr int kLongList = 10000;

void returnListScratch(QObject *context, int items) {
    if (items >= kLongList)
        QTimer::singleShot(0, context, [] { ReturnFreeHeapMemory(); });
}

// What a folder opens as: the media and play list files directly in it, by
// the masks of the open dialog's first entry.
QStringList folderLines(const QString &folder) {
    return FolderEntries(folder, MediaFileFilters().first().maskList());
}

// A disc copied to a folder that the engine cannot read as a disc: the
// titles' files in order (VTS_01_1.VOB, VTS_01_2.VOB, … VTS_02_1.VOB), the
// menus (VIDEO_TS.VOB, VTS_nn_0.VOB) left out. Empty when `folder` is no
// VIDEO_TS folder and holds none.
QStringList discTitleFiles(const QString &folder) {
    QDir dir(folder);
    if (dir.dirName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) != 0) {
        const QStringList inner = dir.entryList({QStringLiteral("VIDEO_TS")}, QDir::Dirs | QDir::CaseSensitive);
        const QStringList lower = dir.entryList({QStringLiteral("video_ts")}, QDir::Dirs | QDir::CaseSensitive);
        if (inner.isEmpty() && lower.isEmpty())
            return {};
        dir.setPath(dir.filePath(inner.isEmpty() ? lower.first() : inner.first()));
    }
    static const QRegularExpression title(QStringLiteral("^VTS_(\\d\\d)_([1-9])\\.VOB$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files))
        if (title.match(name).hasMatch())
            names.append(name);
    // By title, then part: the names sort so once upper-cased.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.toUpper() < b.toUpper(); });
    QStringList paths;
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

// The recent list after adding each path in turn keeps at most its capacity of
// them: adding only those (the last ones, each at its last place) ends the same
// and writes the store a bounded number of times.
// The window's file-name list, made as one in its constructor.
TFileNameList *fileNameList(QComboBox *box) {
    return static_cast<TFileNameList *>(box);
}

QString fullPath(const QString &name) {
    if (name.isEmpty() || !QDir::isRelativePath(name))
        return name;
    return QDir::toNativeSeparators(QDir::cleanPath(CurrentFolder() + QLatin1Char('/') + name));
}

// Why a URL is not opened, as the message says it.
QString refusalText(const QString &given, const QString &reason) {
    return TPlayerForm::tr("Cannot open \"%1\": %2").arg(given, reason);
}

QStringList recentTail(const QStringList &paths, int capacity) {
    QStringList tail;
    for (qsizetype i = paths.size() - 1; i >= 0 && tail.size() < capacity; --i) {
        if (!tail.contains(paths[i], TMRUManager::PathCase))
            tail.prepend(paths[i]);
    }
    return tail;
}

} // namespace

void TPlayerForm::ToolbarButton971Click() {
    TFileRequest request;
    request.title = tr("Open File");
    request.directory = TZendrelSettings().OpenDir();
    request.filters = MediaFileFilters();
    request.selectedFilter = 0;
    // Several files play as one list in the order chosen, as a drop of them does.
    request.multiSelect = true;
    const QStringList chosen = Application->Dialogs().getOpenFileNames(this, request);
    if (chosen.isEmpty())
        return;
    // The dialog reads names that are not UTF-8 with U+FFFD in them: back to the
    // files' own bytes. In a working folder it cannot name it answers "./a.wav":
    // made full against the folder's own bytes, as the list keeps full paths.
    QStringList files;
    for (const QString &name : chosen)
        files.append(RecoverLossyPath(fullPath(name)));
    OpenPaths(files);
    WriteOrReport(lcPlayer, "storing the open folder",
                  [&] { TZendrelSettings().SetOpenDir(ExtractDirPart(files.first())); });
}

void TPlayerForm::OpenURL1Click() {
    const QString clipboard = QGuiApplication::clipboard()->text().trimmed();
    const bool offered = IsStreamUrl(clipboard) || !LocalPathOfFileUrl(clipboard).isEmpty();
    const std::optional<QString> answer = Application->Dialogs().getText(
        this, tr("Open URL"), tr("URL of the stream or file:"), offered ? clipboard : QString());
    const QString url = answer ? answer->trimmed() : QString();
    if (url.isEmpty())
        return;
    if (!IsStreamUrl(url) && LocalPathOfFileUrl(url).isEmpty()) {
        const QString reason = UrlRefusal(url);
        throw EZendrelError(refusalText(url, !reason.isEmpty() ? reason : tr("not a URL; %1").arg(AcceptedUrlsText())));
    }
    OpenPath(url);
}

void TPlayerForm::OpenPath(const QString &given) {
    // Refused before anything changes: it never enters the recent list.
    if (const QString reason = UrlRefusal(given); !reason.isEmpty())
        throw EZendrelError(refusalText(given, reason));
    // A file URL stands for its path; a stream's URL travels as it stands.
    const QString path = MediaLocationOf(given);
    // A folder is a folder, whatever its name ends with.
    const bool folder = IsDirectory(path);
    if (folder && !TActiveMovie::DiscFolder(path).isEmpty() && m_activeMovie->PlaysDiscFolders()) {
        // The engine plays the disc itself: one medium, its chapters its own.
        m_playback->handOver(path);
        FPlayList.Clear();
        FPlayList.ListLines.clear();
        const QSignalBlocker blocker(m_cbFileName);
        fileNameList(m_cbFileName)->SetPaths(QStringList{path});
        m_mruManager->Add(path);
        return;
    }
    if (const QStringList titles = folder ? discTitleFiles(path) : QStringList(); !titles.isEmpty()) {
        OpenLines(titles, true);
        m_mruManager->Add(path);
        return;
    }
    if (folder) {
        const QStringList lines = folderLines(path);
        if (!lines.isEmpty()) {
            OpenLines(lines, true);
            m_mruManager->Add(path);
            return;
        }
        // Nothing to play in it: handed over as a medium, so the control reports why it cannot open it.
    }
    // A list on a server is the engine's to refuse: only files are read as lists here.
    if (!folder && IsPlayListPath(path) && !IsUrl(path)) {
        FPlayList.ListFileName = path;
        QHash<QString, QString> rawForms;
        FPlayList.ListLines = ReadPlayListFile(path, &rawForms);
        FPlayList.RawLineForms = std::move(rawForms);
        FPlayList.Expand();
        FillFileNameList();
        PlayFirst();
        returnListScratch(this, FPlayList.Count());
    } else if (IsStreamUrl(path) || FileExists(path)) {
        m_playback->handOver(path);
        FPlayList.Clear();
        FPlayList.ListLines.clear();
        const QSignalBlocker blocker(m_cbFileName);
        fileNameList(m_cbFileName)->SetPaths(QStringList{path});
    } else {
        // Nothing opens, yet the path is kept below: the panel says why nothing changed.
        m_activeMovie->ShowNote(tr("Cannot find: %1").arg(PathDisplayText(ExtractNamePart(path))));
    }
    m_mruManager->Add(path);
}

void TPlayerForm::OpenPaths(const QStringList &paths) {
    QStringList given;
    QStringList refused;
    QString reason;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        reason = UrlRefusal(path);
        if (!reason.isEmpty())
            refused.append(refusalText(path, reason));
        else
            given.append(MediaLocationOf(path));
    }
    // Said in the panel, not in a box: one refused among several must not take
    // the others down, nor hold up the next start's files. Alone, the reason
    // comes first: the compact panel cuts a long line.
    if (!refused.isEmpty())
        m_activeMovie->ShowNote(given.isEmpty() && refused.size() == 1
                                    ? tr("Cannot open: %1").arg(reason)
                                    : tr("Left out: %1").arg(refused.join(QStringLiteral("; "))));
    if (given.size() == 1) {
        OpenPath(given.first());
        return;
    }
    if (given.isEmpty())
        return;
    // Several paths play as one list of lines, with no list file; a folder among them stands for its files.
    QStringList lines;
    for (const QString &path : given) {
        if (IsDirectory(path))
            lines += folderLines(path);
        else
            lines.append(path);
    }
    OpenLines(lines);
    for (const QString &path : recentTail(given, m_mruManager->Capacity()))
        m_mruManager->Add(path);
}

void TPlayerForm::OpenLines(const QStringList &lines, bool listed) {
    // One list that cannot be read must not take the others down: it is left
    // out, and the panel says why.
    QStringList kept;
    QStringList reasons;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (IsPlayListPath(line) && FileExists(line)) {
            try {
                ReadPlayListFile(line);
            } catch (const EZendrelError &error) {
                reasons.append(error.message());
                continue;
            }
        }
        kept.append(line);
    }
    FPlayList.ListFileName.clear();
    FPlayList.RawLineForms.clear();
    FPlayList.ListLines = kept;
    if (listed)
        FPlayList.ExpandListed();
    else
        FPlayList.Expand();
    FillFileNameList();
    PlayFirst();
    returnListScratch(this, FPlayList.Count());
    if (!reasons.isEmpty())
        m_activeMovie->ShowNote(tr("Left out: %1").arg(reasons.join(QStringLiteral("; "))));
}

void TPlayerForm::BringToFront() {
    Show1Click();
    raise();
    activateWindow();
}

void TPlayerForm::FillFileNameList() {
    const QSignalBlocker blocker(m_cbFileName);
    // Rows over the items themselves: names and tool tips are made when shown.
    fileNameList(m_cbFileName)->SetPaths(FPlayList.ItemList());
}

void TPlayerForm::CBFileNameChange(int row) {
    if (FPlayList.Count() < 1)
        return;
    m_playback->setCurrentIndex(row);
    PlayCurrent();
}

void TPlayerForm::MRUManagerClick(const QString &recentName) {
    OpenPath(recentName);
}

void TPlayerForm::DropFileAMDropFile(const QString &fileWithPath) {
    // The receiver reports one drop's files one by one, all before the event
    // loop runs again: they are collected and opened together from there.
    m_droppedFiles.append(fileWithPath);
    if (m_droppedFiles.size() == 1)
        QTimer::singleShot(0, this, Guarded(&TPlayerForm::OpenDroppedFiles));
}

void TPlayerForm::OpenDroppedFiles() {
    OpenPaths(std::exchange(m_droppedFiles, {}));
}

qintptr TPlayerForm::Perform(quint32 msg, quintptr wParam, qintptr lParam) {
    TMessage message{msg, wParam, lParam, 0};
    m_rxWindowHook->Dispatch(message);
    return message.Result;
}

bool TPlayerForm::SendHandOff(const QString &text, bool exactPath) {
    if (FEngineMissing)
        return false;
    const quint16 atom = GlobalAddAtom(text);
    if (atom == 0)
        return false;
    Perform(CommandLineMessage, atom, exactPath ? kHandOffExactPath : 0);
    return true;
}

void TPlayerForm::RxWindowHookBeforeMessage(TMessage &msg, bool &handled) {
    if (msg.Msg != CommandLineMessage)
        return;
    handled = true;
    const quint16 atom = quint16(msg.WParam);
    QString text;
    if (!GlobalGetAtomName(atom, text))
        text.clear();
    GlobalDeleteAtom(atom);
    if (text.isEmpty())
        return;
    // Exact paths (the arguments of a start) may themselves hold quotes.
    if (msg.LParam == kHandOffExactPath)
        OpenPaths(SplitExactPaths(text));
    else
        OpenPath(StripCommandLineQuotes(text));
}

void TPlayerForm::Exit1Click() {
    if (Application)
        Application->Terminate();
}
