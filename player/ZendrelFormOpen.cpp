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
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QTimer>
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

// The recent list after adding each path in turn keeps at most its capacity of
// them: adding only those (the last ones, each at its last place) ends the same
// and writes the store a bounded number of times.
// The window's file-name list, made as one in its constructor.
TFileNameList *fileNameList(QComboBox *box) {
    return static_cast<TFileNameList *>(box);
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
    request.title = QStringLiteral("Open File");
    request.directory = TZendrelSettings().OpenDir();
    request.filters = MediaFileFilters();
    request.selectedFilter = 0;
    // Several files play as one list in the order chosen, as a drop of them does.
    request.multiSelect = true;
    const QStringList chosen = Application->Dialogs().getOpenFileNames(this, request);
    if (chosen.isEmpty())
        return;
    // The dialog reads names that are not UTF-8 with U+FFFD in them: back to the files' own bytes.
    QStringList files;
    for (const QString &name : chosen)
        files.append(RecoverLossyPath(name));
    OpenPaths(files);
    WriteOrReport(lcPlayer, "storing the open folder",
                  [&] { TZendrelSettings().SetOpenDir(ExtractDirPart(chosen.first())); });
}

void TPlayerForm::OpenURL1Click() {
    const QString clipboard = QGuiApplication::clipboard()->text().trimmed();
    const bool offered = IsStreamUrl(clipboard) || !LocalPathOfFileUrl(clipboard).isEmpty();
    const std::optional<QString> answer =
        Application->Dialogs().getText(this, QStringLiteral("Open URL"), QStringLiteral("URL of the stream or file:"),
                                       offered ? clipboard : QString());
    const QString url = answer ? answer->trimmed() : QString();
    if (url.isEmpty())
        return;
    if (!IsStreamUrl(url) && LocalPathOfFileUrl(url).isEmpty())
        throw EZendrelError(QStringLiteral("Cannot open \"%1\": not a URL that Zendrel plays (%2 or file)")
                                .arg(url, StreamSchemes().join(QStringLiteral(", "))));
    OpenPath(url);
}

void TPlayerForm::OpenPath(const QString &given) {
    // A file URL stands for its path; a stream's URL travels as it stands.
    const QString path = MediaLocationOf(given);
    // A folder is a folder, whatever its name ends with.
    const bool folder = IsDirectory(path);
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
    }
    m_mruManager->Add(path);
}

void TPlayerForm::OpenPaths(const QStringList &paths) {
    QStringList given;
    for (const QString &path : paths) {
        if (!path.isEmpty())
            given.append(MediaLocationOf(path));
    }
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
        m_activeMovie->ShowNote(QStringLiteral("Left out: ") + reasons.join(QStringLiteral("; ")));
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
