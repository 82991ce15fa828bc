// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <QWidget>
#include <optional>

// Keeps a window's position (not its size) in a section of the settings store,
// under the names the settings schema (TZendrelSettings) gives it.
// Restore places the window where it was left, as long as its title bar and a
// good part of its width are still on a screen; Save stores the current place.
//
// While the program runs, a window hidden or closed comes back where it was
// left, by whatever road it is shown again: the desktop would otherwise place
// a window it sees mapped anew (its native window may even be new) where it
// likes, since only the user, not the program, had moved it.
class TFormStorage : public QObject {
    Q_OBJECT
public:
    TFormStorage(QWidget *form, QString iniSection, QString iniFileName = QStringLiteral("Orvanta Software"));

    QString IniSection() const { return m_section; }
    QString IniFileName() const { return m_fileName; }

    // True when a stored position was applied.
    bool RestoreFormPlacement();
    void SaveFormPlacement();

    // Whether a frame at `frame` shows its title bar (`titleHeight` high) and at
    // least half of its width on one of the screens' available areas.
    static bool TitleBarOnScreen(const QRect &frame, int titleHeight);
    // Where a frame that runs past `available` goes: moved back just enough,
    // and where it is larger, with its title bar (top left) on screen.
    static QPoint KeptOnScreen(const QRect &frame, const QRect &available);
    // Moves a top-level window back onto the available area of its screen.
    static void KeepOnScreen(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_form;
    // Where the window stood when it was last hidden, while it has been shown before.
    std::optional<QPoint> m_hiddenAt;
    QString m_section;
    QString m_fileName;
};
