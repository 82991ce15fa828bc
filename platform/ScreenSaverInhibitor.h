// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Keeps the screen from blanking while a picture plays: the desktop's own
// service on Linux, the thread's execution state on Windows. Holding twice is
// one hold; the hold ends with release() or with the object.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void hold(const QString &reason);
    void release();
    bool isHeld() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
