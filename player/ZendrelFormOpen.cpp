// Every road into OpenPath: the open dialog, the recent files, drops, the
// file-name list and the hand-off receiver; and Exit.
#include "player/ZendrelForm.h"

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Dialogs.h"
#include "components/MRUManager.h"
#include "components/RegIniFile.h"
#include "components/WindowHook.h"
#include "platform/FileSystem.h"
#include "player/ActiveMovie.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

const QString kSection = QStringLiteral("Zendrel");

bool isPlayListPath(const QString &path) {
    const QString name = ExtractNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot);
    return extension.compare(QStringLiteral(".m3u"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QStringLiteral(".lst"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TPlayerForm::ToolbarButton971Click() {
    TFileRequest request;
    request.title = QStringLiteral("Open File");
    request.directory = TRegIniFile().ReadString(kSection, QStringLiteral("OpenDir"), QString());
    request.filters = MediaFileFilters();
    request.selectedFilter = 0;
    const QStringList chosen = Application->Dialogs().getOpenFileNames(this, request);
    if (chosen.isEmpty())
        return;
    const QString fileName = chosen.first();
    OpenPath(fileName);
    TRegIniFile().WriteString(kSection, QStringLiteral("OpenDir"), ExtractDirPart(fileName));
}

void TPlayerForm::OpenPath(const QString &path) {
    if (isPlayListPath(path)) {
        FPlayList.ListFileName = path;
        FPlayList.ListLines = ReadPlayListFile(path);
        FPlayList.Expand();
        FillFileNameList();
        PlayFirst();
    } else if (FileExists(path)) {
        HandOver(path);
        FPlayList.Clear();
        FPlayList.ListLines.clear();
        const QSignalBlocker blocker(m_cbFileName);
        m_cbFileName->clear();
        m_cbFileName->addItem(ExtractNamePart(path));
        m_cbFileName->setCurrentIndex(0);
    }
    m_mruManager->Add(path);
}

void TPlayerForm::FillFileNameList() {
    const QSignalBlocker blocker(m_cbFileName);
    m_cbFileName->clear();
    QStringList names;
    names.reserve(FPlayList.Count());
    for (const QString &item : FPlayList.Items())
        names.append(ExtractNamePart(item));
    m_cbFileName->addItems(names); // one model insertion for the whole list, not one per item
}

void TPlayerForm::SelectRow(int row) {
    const QSignalBlocker blocker(m_cbFileName);
    m_cbFileName->setCurrentIndex(row);
}

void TPlayerForm::CBFileNameChange(int row) {
    if (FPlayList.Count() < 1)
        return;
    FCurrentIndex = row;
    PlayCurrent();
}

void TPlayerForm::MRUManagerClick(const QString &recentName) {
    OpenPath(recentName);
}

void TPlayerForm::DropFileAMDropFile(const QString &fileWithPath) {
    OpenPath(fileWithPath);
}

qintptr TPlayerForm::Perform(quint32 msg, quintptr wParam, qintptr lParam) {
    TMessage message{msg, wParam, lParam, 0};
    m_rxWindowHook->Dispatch(message);
    return message.Result;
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
    // An exact path (one argument of a later start) may itself hold quotes.
    const QString path = msg.LParam == kHandOffExactPath ? text : StripCommandLineQuotes(text);
    Application->Guard([&] { OpenPath(path); });
}

void TPlayerForm::Exit1Click() {
    if (Application)
        Application->Terminate();
}
