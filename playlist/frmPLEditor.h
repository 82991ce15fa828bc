// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TDropFile;
class TFormStorage;
class TPlayList;
class TPlayListOwner;

// The play list editor: the player's play list file as plain text, one path per
// line. It loads and saves play list files, inserts chosen or dropped files,
// deletes and sorts lines, and on Confirm hands the lines back to the player's
// list and starts it from its first item. It touches the player only there.
//
// The buffer is the text area's text; its lines are that text split at line
// breaks, a final break adding no line. On disk every line ends with CR LF.
class TformPLEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TformPLEditor(TPlayListOwner *owner, QWidget *parent = nullptr);
    ~TformPLEditor() override;

    // Copies the list's file name and lines into the editor and shows it,
    // replacing whatever the buffer held.
    void EditPlayList(TPlayList &list);

    // Handlers, bound in the construction; public so tests reach what a click does.
    void FormActivate();
    void FormCloseQuery(QObject *sender, bool &canClose);
    void ToolbarButton971Click(); // Load
    void ToolbarButton972Click(); // Save
    void ToolbarButton973Click(); // Clear
    void ToolbarButton974Click(); // Insert files
    void ToolbarButton975Click(); // Confirm
    void ToolbarButton976Click(); // Cancel
    void ToolbarButton977Click(); // Delete line
    void memoEditChange();
    void ToolbarButton978Click(); // Sort lines
    void DropFileDropFile(QObject *sender, const QString &fileWithPath, const QString &fileName,
                          const QString &extension);

    QStringList BufferLines() const;
    bool IsModified() const { return Modified; }
    QString CurrentEditFileName() const { return EditFileName; }
    bool IsClosingByButton() const { return ClosingByButton; }

    QPlainTextEdit *MemoEdit() const { return m_memoEdit; }
    QToolBar *Toolbar971() const { return m_toolbar971; }
    // 971 .. 978
    QToolButton *ToolbarButton(int number) const;
    TDropFile *DropFile() const { return m_dropFile; }
    TFormStorage *FormStorage() const { return m_formStorage; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // No menu over the tool bar: it has no close button and must not be hidden.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void NormalizeLines();
    QString BufferText() const;
    // Replaces the whole buffer; "\n" ends a line, every other character stays in its line.
    void SetBufferText(const QString &text);
    // Rewrites the buffer line by line; that counts as a change once a line is written.
    void RewriteLines(const QStringList &lines);
    // Inserts the path (without the list's folder when it starts with it) and a line break at the caret.
    void InsertLineAtCaret(const QString &path);
    QString ListDirectory() const;

    TPlayListOwner *m_owner;
    bool Modified = false;
    QString EditFileName;
    bool ClosingByButton = false;
    // The save dialog's file name field keeps the name chosen last time.
    QString m_lastSaveName;
    // Only a window that has been placed (shown or restored) has a position worth storing.
    bool m_placed = false;

    QPlainTextEdit *m_memoEdit = nullptr;
    QToolBar *m_toolbar971 = nullptr;
    QList<QToolButton *> m_buttons;
    TDropFile *m_dropFile = nullptr;
    TFormStorage *m_formStorage = nullptr;
};

extern QPointer<TformPLEditor> formPLEditor;
