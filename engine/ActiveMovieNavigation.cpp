// SPDX-License-Identifier: GPL-3.0-or-later
// Chapters, the A–B loop, subtitle and audio delays, the aspect, frame steps
// and the sound's device: small calls on the engine, each shown for a moment
// in the display panel.

#include "engine/ActiveMovieDisplayPanel.h"
#include "engine/ActiveMoviePositionBar.h"
#include "engine/ActiveMoviePrivate.h"
#include "foundation/EZendrelError.h"
#include "foundation/PlainText.h"

#include <cmath>
#include <utility>

using Private = TActiveMovie::Private;

namespace {

// Within this much of a chapter's start, back goes to the chapter before.
constexpr double kChapterBackThreshold = 5;

const struct {
    const char *ratio; // as shown
    const char *value; // as the engine takes it
} kAspects[] = {{"4:3", "4:3"}, {"16:9", "16:9"}, {"1.85:1", "1.85"}, {"2.35:1", "2.35"}};

QString delayText(double seconds) {
    const qint64 ms = std::llround(seconds * 1000);
    return ms > 0 ? QStringLiteral("+%1 ms").arg(ms) : QStringLiteral("%1 ms").arg(ms);
}

double roundedToMs(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// As the engine takes a ratio shown; "" for one it does not know.
QByteArray aspectValue(const QString &ratio) {
    if (ratio.isEmpty())
        return "-1";
    for (const auto &aspect : kAspects)
        if (ratio == QLatin1String(aspect.ratio))
            return aspect.value;
    return QByteArray();
}

} // namespace

void Private::resetMediumChoices() {
    loopA = loopB = -1;
    aspect.clear();
    display->positionBar()->setLoopMarks(-1, -1);
    display->positionBar()->setChapterMarks({});
    if (!mpv || engineLost)
        return;
    // Options, not only properties: they would hold for the next file.
    mpv->setDouble("sub-delay", 0);
    mpv->setDouble("audio-delay", 0);
    mpv->setString("video-aspect-override", "-1");
}

void Private::readChapters() {
    QList<double> starts;
    for (const Chapter &chapter : q->Chapters())
        starts.append(chapter.start);
    display->positionBar()->setChapterMarks(starts);
}

QList<TActiveMovie::Chapter> TActiveMovie::Chapters() const {
    QList<Chapter> chapters;
    if (!d->loaded())
        return chapters;
    if (d->parked)
        return d->parked->chapters;
    const QVariantList list = d->mpv->getNode("chapter-list").toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        Chapter chapter;
        chapter.start = map.value(QStringLiteral("time")).toDouble();
        chapter.title = map.value(QStringLiteral("title")).toString();
        // The engine's Matroska reader names an untitled chapter so: numbered instead.
        if (chapter.title == QLatin1String("(unnamed)"))
            chapter.title.clear();
        chapters.append(chapter);
    }
    return chapters;
}

int TActiveMovie::CurrentChapter() const {
    if (!d->loaded())
        return -1;
    if (d->parked) {
        // The last chapter begun where the medium stands, as the engine counts.
        int current = -1;
        for (int i = 0; i < d->parked->chapters.size(); ++i)
            if (d->parked->chapters[i].start <= d->restPosition)
                current = i;
        return current;
    }
    return int(d->mpv->getInt("chapter").value_or(-1));
}

QString TActiveMovie::ChapterName(const Chapter &chapter, int index) {
    // From the medium: one line of plain text, as the menu entry and the panel take it.
    return chapter.title.isEmpty() ? tr("Chapter %1").arg(index + 1) : PlainLine(chapter.title);
}

void TActiveMovie::SetCurrentChapter(int index) {
    const QList<Chapter> chapters = Chapters();
    if (index < 0 || index >= chapters.size())
        throw EZendrelError(tr("The medium has no chapter %1").arg(index + 1));
    // Through the control's own seek, so Run and the end behave as after any seek.
    d->seek(chapters[index].start);
    d->display->setPosition(chapters[index].start);
    d->display->showMessage(ChapterName(chapters[index], index));
    Q_EMIT OnPositionChange(chapters[index].start);
    Q_EMIT OnNavigationChange();
}

bool TActiveMovie::StepChapter(int delta) {
    const QList<Chapter> chapters = Chapters();
    if (chapters.isEmpty() || delta == 0)
        return false;
    const int current = CurrentChapter();
    int target = current + delta;
    if (delta < 0 && current >= 0 && CurrentPosition() - chapters[current].start > kChapterBackThreshold)
        target = current; // back to where this chapter starts
    if (target < 0 || target >= chapters.size())
        return false;
    SetCurrentChapter(target);
    return true;
}

double TActiveMovie::LoopA() const {
    return d->loopA;
}

double TActiveMovie::LoopB() const {
    return d->loopB;
}

void Private::applyLoop() {
    // One end alone only marks: the engine would loop it against the medium's start or end.
    const bool both = loopA >= 0 && loopB >= 0;
    display->positionBar()->setLoopMarks(loopA, loopB);
    if (parked && !mpv)
        return; // the reload's core takes it
    engine().setString("ab-loop-a", both ? QByteArray::number(qMin(loopA, loopB), 'f', 6) : QByteArray("no"));
    engine().setString("ab-loop-b", both ? QByteArray::number(qMax(loopA, loopB), 'f', 6) : QByteArray("no"));
}

void Private::showLoop() {
    const auto time = [](double seconds) { return ActiveMovieDisplayPanel::formatTime(seconds); };
    if (loopA >= 0 && loopB >= 0)
        display->showMessage(
            TActiveMovie::tr("A–B loop: %1 – %2").arg(time(qMin(loopA, loopB)), time(qMax(loopA, loopB))));
    else if (loopA >= 0)
        display->showMessage(TActiveMovie::tr("Loop A: %1").arg(time(loopA)));
    else if (loopB >= 0)
        display->showMessage(TActiveMovie::tr("Loop B: %1").arg(time(loopB)));
    else
        display->showMessage(TActiveMovie::tr("A–B loop off"));
}

void TActiveMovie::SetLoopA() {
    d->requireLoaded();
    d->loopA = qMax(0.0, CurrentPosition());
    d->applyLoop();
    d->showLoop();
    Q_EMIT OnNavigationChange();
}

void TActiveMovie::SetLoopB() {
    d->requireLoaded();
    d->loopB = qMax(0.0, CurrentPosition());
    d->applyLoop();
    d->showLoop();
    Q_EMIT OnNavigationChange();
}

void TActiveMovie::ClearLoop() {
    d->loopA = d->loopB = -1;
    if (d->mpv && !d->engineLost)
        d->applyLoop();
    d->display->positionBar()->setLoopMarks(-1, -1);
    d->showLoop();
    Q_EMIT OnNavigationChange();
}

double TActiveMovie::SubtitleDelay() const {
    if (d->parked)
        return d->parked->subtitleDelay;
    // The engine keeps it as a float: read back as the milliseconds it was set to.
    return d->mpv && !d->engineLost ? roundedToMs(d->mpv->getDouble("sub-delay").value_or(0)) : 0;
}

void TActiveMovie::SetSubtitleDelay(double seconds) {
    d->requireLoaded();
    if (d->parked)
        d->parked->subtitleDelay = roundedToMs(seconds);
    if (!d->parked || d->mpv)
        d->engine().setDouble("sub-delay", roundedToMs(seconds));
    d->display->showMessage(tr("Subtitle delay: %1").arg(delayText(SubtitleDelay())));
    Q_EMIT OnNavigationChange();
}

double TActiveMovie::AudioDelay() const {
    if (d->parked)
        return d->parked->audioDelay;
    return d->mpv && !d->engineLost ? roundedToMs(d->mpv->getDouble("audio-delay").value_or(0)) : 0;
}

void TActiveMovie::SetAudioDelay(double seconds) {
    d->requireLoaded();
    if (d->parked)
        d->parked->audioDelay = roundedToMs(seconds);
    if (!d->parked || d->mpv)
        d->engine().setDouble("audio-delay", roundedToMs(seconds));
    d->display->showMessage(tr("Audio delay: %1").arg(delayText(AudioDelay())));
    Q_EMIT OnNavigationChange();
}

void Private::applyAspect() {
    engine().setString("video-aspect-override", aspectValue(aspect));
}

QStringList TActiveMovie::AspectRatios() {
    QStringList ratios{QString()};
    for (const auto &aspect : kAspects)
        ratios.append(QString::fromLatin1(aspect.ratio));
    return ratios;
}

QString TActiveMovie::AspectRatio() const {
    return d->aspect;
}

void TActiveMovie::SetAspectRatio(const QString &ratio) {
    d->requireLoaded();
    if (!ratio.isEmpty() && aspectValue(ratio).isEmpty())
        throw EZendrelError(tr("Unknown aspect ratio \"%1\"").arg(ratio));
    // The picture's new size comes back as a reconfiguration, which resizes the control.
    if (!d->parked || d->mpv)
        d->engine().setString("video-aspect-override", aspectValue(ratio));
    d->aspect = ratio;
    d->display->showMessage(ratio.isEmpty() ? tr("Aspect: Auto") : tr("Aspect: %1").arg(ratio));
    Q_EMIT OnNavigationChange();
}

void TActiveMovie::StepFrame(bool forward) {
    d->requireLoaded();
    if (d->state != psPaused || !d->picture.isValid())
        return;
    // Reloading after a stop: stepped once it stands where it went on from.
    if (d->parked) {
        d->pendingFrameSteps.append(forward);
        return;
    }
    // A picture let go of while unseen is taken back first, as Run does.
    if (const auto restored = d->restoreDecoders())
        d->seek(*restored);
    // The engine drops a step made while a seek is on its way: it waits for the seek to land.
    if (d->seekPending) {
        d->pendingFrameSteps.append(forward);
        return;
    }
    d->stepFrame(forward);
}

void Private::stepFrame(bool forward) {
    // Both leave the engine paused; a step back is a seek of its own.
    engine().command({forward ? "frame-step" : "frame-back-step"});
    if (!forward)
        sought();
    atEnd = false;
}

void Private::stepPendingFrame() {
    if (pendingFrameSteps.isEmpty() || seekPending)
        return;
    const bool forward = pendingFrameSteps.takeFirst();
    if (loaded() && state == psPaused)
        stepFrame(forward);
    else
        pendingFrameSteps.clear();
}

QList<TActiveMovie::AudioOutput> TActiveMovie::AudioDevices() const {
    QList<AudioOutput> devices;
    if (d->parked && !d->mpv)
        return d->parked->audioDevices;
    const QVariantList list = d->engine().getNode("audio-device-list").toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        AudioOutput device;
        device.name = map.value(QStringLiteral("name")).toString();
        device.description = map.value(QStringLiteral("description")).toString();
        if (device.name == QLatin1String("auto") || device.name.isEmpty())
            continue;
        if (device.description.isEmpty())
            device.description = device.name;
        devices.append(device);
    }
    return devices;
}

QString TActiveMovie::AudioDevice() const {
    if (!d->mpv || d->engineLost)
        return d->audioDeviceWanted ? d->wantedAudioDevice : QString();
    const QString name = QString::fromUtf8(d->mpv->getString("audio-device").value_or("auto"));
    return name == QLatin1String("auto") ? QString() : name;
}

void TActiveMovie::SetAudioDevice(const QString &name) {
    if (!d->mpv || d->engineLost) {
        // Taken when the engine starts, if it has the device.
        d->wantedAudioDevice = name;
        d->audioDeviceWanted = true;
        return;
    }
    QString description = tr("Automatic");
    if (!name.isEmpty()) {
        bool found = false;
        for (const AudioOutput &device : AudioDevices())
            if (device.name == name) {
                found = true;
                description = device.description;
            }
        if (!found)
            throw EZendrelError(tr("The sound device \"%1\" is not there").arg(name));
    }
    d->engine().setString("audio-device", name.isEmpty() ? QByteArray("auto") : name.toUtf8());
    d->display->showMessage(tr("Audio device: %1").arg(description));
    Q_EMIT OnNavigationChange();
}

void Private::takeWantedAudioDevice() {
    if (!audioDeviceWanted)
        return;
    audioDeviceWanted = false;
    const QString wanted = std::exchange(wantedAudioDevice, QString());
    if (wanted.isEmpty())
        return;
    for (const AudioOutput &device : q->AudioDevices()) {
        if (device.name == wanted) {
            mpv->setString("audio-device", wanted.toUtf8());
            return;
        }
    }
    // Unplugged since: the automatic one plays, and the user is told which was missed.
    mpv->setString("audio-device", "auto");
    q->ShowNote(TActiveMovie::tr("The audio device \"%1\" is not there: playing on the automatic one").arg(wanted));
}
