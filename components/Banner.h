// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// Lines of text scrolling through the widget, each centred, in a loop without
// end: Step pixels every Interval milliseconds, while the widget is shown.
// The colours are the palette's Window (background) and WindowText (text).
class TBanner : public QWidget {
    Q_OBJECT
public:
    enum TBannerDirection { bdUp, bdDown };

    explicit TBanner(QWidget *parent = nullptr);

    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList &lines);
    TBannerDirection Direction() const { return m_direction; }
    void SetDirection(TBannerDirection direction);
    int Step() const { return m_step; }
    void SetStep(int pixels) { m_step = qMax(1, pixels); }
    int Interval() const { return m_timer->interval(); }
    void SetInterval(int milliseconds) { m_timer->setInterval(qMax(1, milliseconds)); }

    // Where the top of the first line stands, in pixels from the widget's top.
    int Offset() const { return m_offset; }
    // Puts the text back where scrolling starts: just below (up) or above (down) the widget.
    void Restart();
    // One step of the scroll; the timer calls it.
    void Advance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textHeight() const;

    QStringList m_lines;
    TBannerDirection m_direction = bdUp;
    int m_step = 4;
    int m_offset = 0;
    int m_startHeight = -1;
    QTimer *m_timer = new QTimer(this);
};
