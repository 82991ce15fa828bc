// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpris/MprisPlayerAdaptor.h"

#include "foundation/LogCategories.h"
#include "mpris/MprisService.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <exception>

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisService *service) : QDBusAbstractAdaptor(service), m_service(service) {
    connect(service, &TMprisService::Seeked, this, &TMprisPlayerAdaptor::Seeked);
}

namespace {

void replyError(const QDBusMessage &message, QDBusError::ErrorType type, const QString &text) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return;
    message.setDelayedReply(true); // this error is the reply
    QDBusConnection::sessionBus().send(message.createErrorReply(type, text));
}

} // namespace

template<class F> void TMprisPlayerAdaptor::Run(const QDBusMessage &message, F &&command) {
    try {
        command();
    } catch (const std::exception &error) {
        // A property write has no reply to carry the error: it is only said.
        if (message.type() != QDBusMessage::MethodCallMessage)
            qCWarning(lcMpris, "setting a property: %s", error.what());
        replyError(message, QDBusError::Failed, QString::fromUtf8(error.what()));
    }
}

QString TMprisPlayerAdaptor::playbackStatus() const {
    return m_service->PlaybackStatus();
}

QVariantMap TMprisPlayerAdaptor::metadata() const {
    return m_service->Metadata();
}

double TMprisPlayerAdaptor::volume() const {
    return m_service->Volume();
}

void TMprisPlayerAdaptor::setVolume(double volume) {
    Run(QDBusMessage(), [&] { m_service->SetVolume(volume); });
}

double TMprisPlayerAdaptor::rate() const {
    return m_service->Rate();
}

void TMprisPlayerAdaptor::setRate(double rate) {
    Run(QDBusMessage(), [&] { m_service->SetRate(rate); });
}

double TMprisPlayerAdaptor::minimumRate() const {
    return m_service->MinimumRate();
}

double TMprisPlayerAdaptor::maximumRate() const {
    return m_service->MaximumRate();
}

bool TMprisPlayerAdaptor::shuffle() const {
    return m_service->Shuffle();
}

void TMprisPlayerAdaptor::setShuffle(bool on) {
    Run(QDBusMessage(), [&] { m_service->SetShuffle(on); });
}

QString TMprisPlayerAdaptor::loopStatus() const {
    return m_service->LoopStatus();
}

void TMprisPlayerAdaptor::setLoopStatus(const QString &status) {
    Run(QDBusMessage(), [&] {
        if (!m_service->SetLoopStatus(status))
            qCWarning(lcMpris, "LoopStatus \"%s\" is not one of None, Track, Playlist", qUtf8Printable(status));
    });
}

qlonglong TMprisPlayerAdaptor::position() const {
    return m_service->Position();
}

bool TMprisPlayerAdaptor::canGoNext() const {
    return m_service->CanGoNext();
}

bool TMprisPlayerAdaptor::canGoPrevious() const {
    return m_service->CanGoPrevious();
}

bool TMprisPlayerAdaptor::canPlay() const {
    return m_service->CanPlay();
}

bool TMprisPlayerAdaptor::canPause() const {
    return m_service->CanPause();
}

bool TMprisPlayerAdaptor::canSeek() const {
    return m_service->CanSeek();
}

void TMprisPlayerAdaptor::Next(const QDBusMessage &message) {
    Run(message, [&] { m_service->Next(); });
}

void TMprisPlayerAdaptor::Previous(const QDBusMessage &message) {
    Run(message, [&] { m_service->Previous(); });
}

void TMprisPlayerAdaptor::Pause(const QDBusMessage &message) {
    Run(message, [&] { m_service->Pause(); });
}

void TMprisPlayerAdaptor::PlayPause(const QDBusMessage &message) {
    Run(message, [&] { m_service->PlayPause(); });
}

void TMprisPlayerAdaptor::Stop(const QDBusMessage &message) {
    Run(message, [&] { m_service->Stop(); });
}

void TMprisPlayerAdaptor::Play(const QDBusMessage &message) {
    Run(message, [&] { m_service->Play(); });
}

void TMprisPlayerAdaptor::Seek(qlonglong Offset, const QDBusMessage &message) {
    Run(message, [&] { m_service->Seek(Offset); });
}

void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position, const QDBusMessage &message) {
    Run(message, [&] { m_service->SetPosition(TrackId, Position); });
}

void TMprisPlayerAdaptor::OpenUri(const QString &Uri, const QDBusMessage &message) {
    Run(message, [&] {
        if (const QString refusal = m_service->OpenUri(Uri); !refusal.isEmpty())
            replyError(message, QDBusError::InvalidArgs, refusal);
    });
}
