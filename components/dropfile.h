// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QDropEvent;
class QMimeData;
class QWidget;

// Lets a widget take local files (and streams' addresses) dropped from the desktop and reports each one,
// in the drop's order, with its full path, name and extension split apart.
//
// The target is DropTarget, or the owner when that is a widget; the component
// watches it with an event filter. A drop on a child that takes no drops itself
// reaches the target (Qt passes drags up to the nearest widget that takes
// drops); a child that takes drops keeps them. Without a widget to watch the
// component does nothing until a DropTarget is set. A handler
// that throws EZendrelError ends the reporting of that drop; the error is shown
// in the exception box and never leaves the component.
class TDropFile : public QObject {
    Q_OBJECT
public:
    // Sender, FileWithPath, FileName (after the last "/"; "" without one),
    // Extension (after the last dot of FileName, without the dot; "" without one).
    using TDropFileEvent = std::function<void(QObject *sender, const QString &fileWithPath, const QString &fileName,
                                              const QString &extension)>;

    explicit TDropFile(QObject *owner);
    ~TDropFile() override;

    bool EnableDrop() const { return m_enableDrop; }
    void SetEnableDrop(bool value);

    // The widget that takes the drops: the owner unless another one is set.
    QWidget *DropTarget() const { return m_dropTarget; }
    // nullptr returns the acceptance to the owner.
    void SetDropTarget(QWidget *target);

    const TDropFileEvent &OnDropFile() const { return m_onDropFile; }
    void SetOnDropFile(TDropFileEvent handler) { m_onDropFile = std::move(handler); }

    // The name and extension a dropped path is reported with.
    static void SplitDroppedPath(const QString &fileWithPath, QString &fileName, QString &extension);
    // The local files a drag carries, in its order; remote addresses are left out.
    static QStringList LocalFiles(const QMimeData *mime);
    // What a drop reports, in its order: the local files, and the addresses of
    // streams the engine fetches, as they stand.
    static QStringList DroppedMedia(const QMimeData *mime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitControl();
    void DestroyControl();
    void DropFiles(QDropEvent *event);

    bool m_enableDrop = true;
    QPointer<QWidget> m_dropTarget;
    // The widget being watched now.
    QPointer<QWidget> m_hooked;
    TDropFileEvent m_onDropFile;
};
