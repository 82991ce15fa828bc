// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/dropfile.h"

#include "platform/MediaUrl.h"
#include "platform/PathBytes.h"

#include "foundation/Application.h"
#include "foundation/EZendrelError.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace {

// Copy (or link) only: accepting a move would let the source delete the files.
Qt::DropAction chooseAction(const QDropEvent *event) {
    if (event->possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (event->possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

bool isDragEvent(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

TDropFile::TDropFile(QObject *owner) : QObject(owner) {
    InitControl();
    SetEnableDrop(m_enableDrop);
}

TDropFile::~TDropFile() {
    DestroyControl();
}

void TDropFile::SetEnableDrop(bool value) {
    m_enableDrop = value;
    if (m_hooked)
        m_hooked->setAcceptDrops(value);
}

void TDropFile::SetDropTarget(QWidget *target) {
    m_dropTarget = target;
    DestroyControl();
    InitControl();
    SetEnableDrop(m_enableDrop);
}

// Qt hands a drag over a child that takes no drops to the nearest ancestor that
// does, so watching the target alone also covers its children.
void TDropFile::InitControl() {
    if (!m_dropTarget)
        m_dropTarget = qobject_cast<QWidget *>(parent());
    m_hooked = m_dropTarget;
    if (m_hooked)
        m_hooked->installEventFilter(this);
}

void TDropFile::DestroyControl() {
    if (m_hooked) {
        m_hooked->setAcceptDrops(false);
        m_hooked->removeEventFilter(this);
    }
    m_hooked = nullptr;
}

bool TDropFile::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_hooked || !isDragEvent(event->type()))
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    // A disabled window takes no input, drops included.
    if (!m_enableDrop || !m_hooked->isEnabled()) {
        drag->ignore();
        return true;
    }
    if (DroppedMedia(drag->mimeData()).isEmpty())
        return false;
    const Qt::DropAction action = chooseAction(drag);
    if (action == Qt::IgnoreAction) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(action);
    drag->accept();
    // Guarded here, where Qt calls in: an error of the receiver is its window's to show.
    if (event->type() == QEvent::Drop)
        RunGuarded(lcComponents, "taking dropped files", [&] { DropFiles(drag); });
    return true;
}

void TDropFile::DropFiles(QDropEvent *event) {
    const QStringList files = DroppedMedia(event->mimeData());
    if (QWidget *window = m_hooked ? m_hooked->window() : nullptr) {
        window->raise();
        window->activateWindow();
    }
    const QPointer<TDropFile> self(this);
    for (const QString &fileWithPath : files) {
        QString fileName;
        QString extension;
        SplitDroppedPath(fileWithPath, fileName, extension);
        if (!m_onDropFile)
            break;
        m_onDropFile(this, fileWithPath, fileName, extension);
        if (!self)
            return;
    }
}

QStringList TDropFile::DroppedMedia(const QMimeData *mime) {
    QStringList media;
    if (!mime || !mime->hasUrls())
        return media;
    for (const QUrl &url : mime->urls()) {
        const QString text = url.toString(QUrl::FullyEncoded);
        if (IsStreamUrl(text)) {
            media.append(text);
            continue;
        }
        auto one = std::make_unique<QMimeData>();
        one->setUrls({url});
        media += LocalFiles(one.get());
    }
    return media;
}

void TDropFile::SplitDroppedPath(const QString &fileWithPath, QString &fileName, QString &extension) {
    const qsizetype slash = fileWithPath.lastIndexOf(QDir::separator());
    fileName = slash >= 0 ? fileWithPath.mid(slash + 1) : QString();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    extension = dot >= 0 ? fileName.mid(dot + 1) : QString();
}

QStringList TDropFile::LocalFiles(const QMimeData *mime) {
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        // file://otherhost/... names a file on another machine.
        if (!url.isLocalFile() ||
            !(url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
            continue;
        // Byte for byte: a name that is not UTF-8 comes percent-encoded as it is on the disk.
        QString path = QDir::toNativeSeparators(PathFromFileUrl(url));
        // A folder comes as "file:///a/b/" from some senders: report it like a file.
        while (path.size() > 1 && path.endsWith(QDir::separator()))
            path.chop(1);
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}
