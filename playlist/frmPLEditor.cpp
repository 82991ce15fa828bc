// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/frmPLEditor.h"

#include "components/FocusToolButton.h"
#include "components/FormStorage.h"
#include "components/dropfile.h"
#include "foundation/Application.h"
#include "foundation/Dialogs.h"
#include "foundation/EZendrelError.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"
#include "playlist/PlayList.h"
#include "playlist/PlayListOwner.h"
#include "settings/ZendrelSettings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

QPointer<TformPLEditor> formPLEditor;

namespace {

QList<TFileFilter> playListFilters() {
    return {PlayListFileFilter()};
}

struct TButtonSpec {
    int number;
    const char *hint;
    const char *icon;
    void (TformPLEditor::*click)();
};

// Left to right; a separator follows Save and Sort lines.
const TButtonSpec kButtons[] = {
    {971, QT_TRANSLATE_NOOP("TformPLEditor", "Load play list from file"), ":/editor/load.png",
     &TformPLEditor::ToolbarButton971Click},
    {972, QT_TRANSLATE_NOOP("TformPLEditor", "Save play list to file"), ":/editor/save.png",
     &TformPLEditor::ToolbarButton972Click},
    {973, QT_TRANSLATE_NOOP("TformPLEditor", "Clear play list"), ":/editor/clear.png",
     &TformPLEditor::ToolbarButton973Click},
    {974, QT_TRANSLATE_NOOP("TformPLEditor", "Insert files into play list"), ":/editor/insert.png",
     &TformPLEditor::ToolbarButton974Click},
    {977, QT_TRANSLATE_NOOP("TformPLEditor", "Delete line"), ":/editor/delete.png",
     &TformPLEditor::ToolbarButton977Click},
    {978, QT_TRANSLATE_NOOP("TformPLEditor", "Sort lines"), ":/editor/sort.png", &TformPLEditor::ToolbarButton978Click},
    {975, QT_TRANSLATE_NOOP("TformPLEditor", "Confirm changes"), ":/editor/confirm.png",
     &TformPLEditor::ToolbarButton975Click},
    {976, QT_TRANSLATE_NOOP("TformPLEditor", "Cancel changes"), ":/editor/cancel.png",
     &TformPLEditor::ToolbarButton976Click},
};

QString joinLines(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

// Characters the text area would take as a line break inside a line (a line
// or paragraph separator, its own frame marks). They stand in the buffer as a
// visible sign marked with the character it stands for, so that a line of
// the file stays one line of the editor and is saved back whole.
constexpr int kStandsFor = QTextFormat::UserProperty + 1;

QChar signFor(QChar c) {
    return c == QChar::LineSeparator ? QChar(0x21B5) : QChar(0x00B6);
}

bool breaksALine(QChar c) {
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
           c.unicode() == 0xFDD1 || c == QLatin1Char('\r');
}

// Inserts text whose lines are separated by "\n" at the cursor.
void insertLines(QTextCursor &cursor, const QString &text) {
    const QTextCharFormat plain;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !breaksALine(text[i]))
            continue;
        if (i > from)
            cursor.insertText(text.mid(from, i - from), plain);
        if (i < text.size()) {
            QTextCharFormat sign;
            sign.setProperty(kStandsFor, int(text[i].unicode()));
            sign.setForeground(Qt::gray);
            cursor.insertText(QString(signFor(text[i])), sign);
        }
        from = i + 1;
    }
}

// A block's text with each sign put back as the character it stands for.
QString blockText(const QTextBlock &block) {
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        QString part = fragment.text();
        const QVariant standsFor = fragment.charFormat().property(kStandsFor);
        if (standsFor.isValid()) {
            for (QChar &c : part) {
                if (c == QChar(0x21B5) || c == QChar(0x00B6))
                    c = QChar(char16_t(standsFor.toInt()));
            }
        }
        text += part;
    }
    return text;
}

} // namespace

TformPLEditor::TformPLEditor(TPlayListOwner *owner, QWidget *parent) : QMainWindow(parent), m_owner(owner) {
    formPLEditor = this;
    setObjectName(QStringLiteral("formPLEditor"));
    setWindowTitle(tr("Play List Editor"));
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);
    resize(435, 300);

    m_memoEdit = new QPlainTextEdit(this);
    m_memoEdit->setObjectName(QStringLiteral("memoEdit"));
    m_memoEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A play list line holds no tab: Tab and Shift+Tab move on, so the keyboard can leave the text.
    m_memoEdit->setTabChangesFocus(true);
    m_memoEdit->setAccessibleName(tr("Play list lines"));
    m_memoEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Drops go to the window's receiver, which inserts paths, not URLs as text.
    m_memoEdit->setAcceptDrops(false);
    QFont memoFont = m_memoEdit->font();
    memoFont.setPixelSize(13);
    m_memoEdit->setFont(memoFont);
    setCentralWidget(m_memoEdit);

    m_toolbar971 = new QToolBar(QStringLiteral("Toolbar971"), this);
    m_toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    m_toolbar971->setMovable(true);
    m_toolbar971->setFloatable(true);
    m_toolbar971->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolbar971->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolbar971);
    for (const TButtonSpec &entry : kButtons) {
        auto *button = new FocusToolButton(m_toolbar971);
        button->setObjectName(QStringLiteral("ToolbarButton%1").arg(entry.number));
        button->setToolTip(tr(entry.hint));
        button->setAccessibleName(button->toolTip());
        // Reached by Tab like the text, so every command has a key.
        button->setFocusPolicy(Qt::TabFocus);
        button->setIcon(QIcon(QString::fromLatin1(entry.icon)));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(23, 22);
        button->setAutoRaise(true);
        m_toolbar971->addWidget(button);
        m_buttons.append(button);
        connect(button, &QToolButton::clicked, this, [this, click = entry.click, hint = entry.hint] {
            RunGuarded(lcPlayList, hint, [&] { (this->*click)(); });
        });
        if (entry.number == 972 || entry.number == 978)
            m_toolbar971->addSeparator()->setObjectName(
                QStringLiteral("ToolbarSep%1").arg(entry.number == 972 ? 971 : 972));
    }

    m_dropFile = new TDropFile(this);
    m_dropFile->setObjectName(QStringLiteral("DropFile"));
    m_dropFile->SetOnDropFile(
        [this](QObject *sender, const QString &fileWithPath, const QString &fileName, const QString &extension) {
            DropFileDropFile(sender, fileWithPath, fileName, extension);
        });

    connect(m_memoEdit, &QPlainTextEdit::textChanged, this, &TformPLEditor::memoEditChange);
    m_memoEdit->installEventFilter(this);

    m_formStorage = new TFormStorage(this, TZendrelSettings::EditorSection);
    m_placed = m_formStorage->RestoreFormPlacement();
}

TformPLEditor::~TformPLEditor() {
    // Nothing may leave a destructor, and nothing can be shown while the window goes.
    if (m_placed)
        TryOrWarn(lcPlayList, "storing the editor's place", [this] { m_formStorage->SaveFormPlacement(); });
}

QToolButton *TformPLEditor::ToolbarButton(int number) const {
    for (QToolButton *button : m_buttons) {
        if (button->objectName() == QStringLiteral("ToolbarButton%1").arg(number))
            return button;
    }
    return nullptr;
}

// The buffer as plain text with "\n" between lines: one line for each of the
// document's blocks, which only the file's line breaks (and Enter) make. Raw
// text, because the plain-text view would turn non-breaking spaces of a path
// into blanks.
QString TformPLEditor::BufferText() const {
    const QTextDocument *document = m_memoEdit->document();
    QString text;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += QLatin1Char('\n');
        text += blockText(block);
    }
    return text;
}

void TformPLEditor::SetBufferText(const QString &text) {
    QTextDocument *document = m_memoEdit->document();
    // Filled as one step that cannot be undone, as a new text is.
    document->setUndoRedoEnabled(false);
    m_memoEdit->clear();
    QTextCursor cursor(document);
    insertLines(cursor, text);
    document->setUndoRedoEnabled(true);
    m_memoEdit->moveCursor(QTextCursor::Start);
}

QStringList TformPLEditor::BufferLines() const {
    const QString text = BufferText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void TformPLEditor::RewriteLines(const QStringList &lines) {
    const QString text = joinLines(lines);
    if (text != BufferText()) {
        // Through the cursor, so the user can undo a sort.
        QTextCursor cursor(m_memoEdit->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        insertLines(cursor, text);
        cursor.endEditBlock();
    }
    if (!lines.isEmpty())
        memoEditChange();
}

// On Windows a path written with "/" is compared in the host's form.
QString TformPLEditor::ListDirectory() const {
    return ExtractDirPart(TPathRules::Host().native(EditFileName));
}

void TformPLEditor::InsertLineAtCaret(const QString &path) {
    const QString dir = ListDirectory();
    const QString native = TPathRules::Host().native(path);
    const QString text = !dir.isEmpty() && native.startsWith(dir) ? native.mid(dir.size()) : path;
    QTextCursor cursor = m_memoEdit->textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertLines(cursor, text + QLatin1Char('\n'));
    cursor.endEditBlock();
    m_memoEdit->setTextCursor(cursor);
}

void TformPLEditor::EditPlayList(TPlayList &list) {
    EditFileName = list.ListFileName;
    SetBufferText(joinLines(list.ListLines));
    Modified = false;
    show();
    raise();
    activateWindow();
}

void TformPLEditor::FormActivate() {
    ClosingByButton = false;
}

void TformPLEditor::memoEditChange() {
    Modified = true;
}

void TformPLEditor::NormalizeLines() {
    const QString dir = ListDirectory();
    QStringList collected;
    for (QString line : BufferLines()) {
        if (line.isEmpty())
            continue;
        const QString native = TPathRules::Host().native(line);
        if (!dir.isEmpty() && native.startsWith(dir))
            line = native.mid(dir.size());
        collected.append(line);
    }
    RewriteLines(collected);
}

void TformPLEditor::ToolbarButton971Click() {
    TFileRequest request;
    request.title = tr("Open");
    request.filters = playListFilters();
    request.multiSelect = false;
    const QStringList chosen = Application->Dialogs().getOpenFileNames(this, request);
    if (chosen.isEmpty())
        return;
    EditFileName = chosen.first();
    const QStringList lines = ReadPlayListFile(EditFileName);
    SetBufferText(joinLines(lines));
    memoEditChange();
}

void TformPLEditor::ToolbarButton972Click() {
    TFileRequest request;
    request.title = tr("Save As");
    // As the save dialog takes a folder: without its final separator, unless that is all of it.
    request.directory = ListDirectory();
    if (request.directory.size() > 1 && request.directory.endsWith(TPathRules::Host().separator()))
        request.directory.chop(1);
    if (BufferLines().isEmpty())
        return;
    request.filters = playListFilters();
    request.fileName = ExtractNamePart(m_lastSaveName);
    request.defaultSuffix = QStringLiteral("m3u");
    request.promptOverwrite = false;
    const QString chosen = Application->Dialogs().getSaveFileName(this, request);
    if (chosen.isEmpty())
        return;
    m_lastSaveName = chosen;
    EditFileName = chosen;
    NormalizeLines();
    const QStringList lines = BufferLines();
    if (lines.isEmpty())
        return;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += PathToBytes(line) + "\r\n"; // UTF-8, and a name that was not UTF-8 as its own bytes
    // Written aside and renamed over the old file, every write checked, so a
    // failed or short write (a full disk) leaves the old file as it was. A
    // list the user may write in a folder they may not is written in place,
    // its old bytes put back when a write fails.
    if (!WriteFileAtomicallyOrInPlace(EditFileName, bytes))
        throw EZendrelError(tr("Cannot create file %1").arg(PathDisplayText(EditFileName)));
}

void TformPLEditor::ToolbarButton973Click() {
    m_memoEdit->clear();
    memoEditChange();
}

void TformPLEditor::ToolbarButton974Click() {
    TFileRequest request;
    request.title = tr("Open");
    request.filters = MediaFileFilters();
    request.selectedFilter = 0;
    request.multiSelect = true;
    const QStringList chosen = Application->Dialogs().getOpenFileNames(this, request);
    for (const QString &path : chosen)
        InsertLineAtCaret(path);
}

void TformPLEditor::ToolbarButton975Click() {
    ClosingByButton = true;
    if (Modified) {
        NormalizeLines();
        TPlayList &list = m_owner->PlayList();
        list.ListLines = BufferLines();
        // The lines are now relative to EditFileName's folder: resolve them there.
        if (!EditFileName.isEmpty())
            list.ListFileName = EditFileName;
        try {
            list.Expand();
        } catch (...) {
            // The window stays open with its edits, so closing it must still ask.
            ClosingByButton = false;
            throw;
        }
        m_owner->FillFileNameList();
        m_owner->PlayFirst();
    }
    close();
}

void TformPLEditor::ToolbarButton976Click() {
    ClosingByButton = true;
    close();
}

void TformPLEditor::ToolbarButton977Click() {
    const QString text = BufferText();
    const int selectionStart = m_memoEdit->textCursor().selectionStart();
    // Offsets as the file has them: every line break counts two characters.
    const qsizetype caret = selectionStart + text.left(selectionStart).count(QLatin1Char('\n'));
    qsizetype lineStart = 0;
    qsizetype position = 0; // the same line start in the text area's own counting
    for (const QString &line : BufferLines()) {
        if (caret <= lineStart + line.size()) {
            const bool hasBreak = position + line.size() < text.size();
            QTextCursor cursor(m_memoEdit->document());
            cursor.setPosition(int(position));
            cursor.setPosition(int(position + line.size() + (hasBreak ? 1 : 0)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            m_memoEdit->setTextCursor(cursor);
            return;
        }
        lineStart += line.size() + 2;
        position += line.size() + 1;
    }
}

void TformPLEditor::ToolbarButton978Click() {
    QStringList lines = BufferLines();
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    RewriteLines(lines);
}

void TformPLEditor::DropFileDropFile(QObject *, const QString &fileWithPath, const QString &, const QString &) {
    InsertLineAtCaret(fileWithPath);
}

void TformPLEditor::FormCloseQuery(QObject *, bool &canClose) {
    canClose = ClosingByButton || !Modified;
    if (!canClose)
        canClose = Application->MessageBox(tr("Cancel changes?"), tr("Warning"), QMessageBox::Warning,
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TformPLEditor::eventFilter(QObject *watched, QEvent *event) {
    // Shift+Enter would put a line separator inside the line: it ends the line, as Enter does.
    if (watched == m_memoEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ShiftModifier) && !m_memoEdit->isReadOnly()) {
            m_memoEdit->textCursor().insertBlock();
            m_memoEdit->ensureCursorVisible();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TformPLEditor::keyPressEvent(QKeyEvent *event) {
    // Escape leaves the editor as Cancel does, asking first when the text has changed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TformPLEditor::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TformPLEditor::closeEvent(QCloseEvent *event) {
    // Disabled while another window waits for the user (the about window): not now.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void TformPLEditor::showEvent(QShowEvent *event) {
    m_placed = true;
    QMainWindow::showEvent(event);
}
