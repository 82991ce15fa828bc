// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ZendrelSettings.h"

const QString TZendrelSettings::PlayerSection = QStringLiteral("Zendrel");
const QString TZendrelSettings::EditorSection = QStringLiteral("Zendrel Edit");
const QString TZendrelSettings::BackupSection = QStringLiteral("Zendrel.Backup");
const QString TZendrelSettings::DefaultCaption = QStringLiteral("Zendrel");

namespace {

const QString kCaption = QStringLiteral("Caption");
const QString kOpenDir = QStringLiteral("OpenDir");
const QString kIsHighPriority = QStringLiteral("IsHighPriority");
const QString kContinuousPlay = QStringLiteral("ContinuousPlay");
const QString kMovieWindowSize = QStringLiteral("MovieWindowSize");
const QString kFullScreen = QStringLiteral("FullScreen");
const QString kVolume = QStringLiteral("Volume");
const QString kResumePlayback = QStringLiteral("ResumePlayback");
const QString kShuffle = QStringLiteral("Shuffle");
const QString kRepeatOne = QStringLiteral("RepeatOne");
const QString kAlwaysOnTop = QStringLiteral("AlwaysOnTop");
const QString kAudioDevice = QStringLiteral("AudioDevice");
const QString kFileTypesAreRegistered = QStringLiteral("FileTypesAreRegistered");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kRecentCount = QStringLiteral("RecentCount");
// Never a place: it stands for a value that is not there.
constexpr int kMissing = -0x7fffffff;

QString recentEntry(int index) {
    return QStringLiteral("Recent%1").arg(index);
}

} // namespace

QString TZendrelSettings::Caption() const {
    return m_store.ReadString(PlayerSection, kCaption, DefaultCaption);
}

void TZendrelSettings::SetCaption(const QString &caption) const {
    m_store.WriteString(PlayerSection, kCaption, caption);
}

QString TZendrelSettings::OpenDir() const {
    return m_store.ReadString(PlayerSection, kOpenDir, QString());
}

void TZendrelSettings::SetOpenDir(const QString &folder) const {
    m_store.WriteString(PlayerSection, kOpenDir, folder);
}

bool TZendrelSettings::IsHighPriority() const {
    return m_store.ReadBool(PlayerSection, kIsHighPriority, false);
}

void TZendrelSettings::SetIsHighPriority(bool high) const {
    m_store.WriteBool(PlayerSection, kIsHighPriority, high);
}

bool TZendrelSettings::ContinuousPlay() const {
    return m_store.ReadBool(PlayerSection, kContinuousPlay, false);
}

void TZendrelSettings::SetContinuousPlay(bool continuous) const {
    m_store.WriteBool(PlayerSection, kContinuousPlay, continuous);
}

int TZendrelSettings::MovieWindowSize() const {
    return m_store.ReadInteger(PlayerSection, kMovieWindowSize, 0);
}

void TZendrelSettings::SetMovieWindowSize(int mode) const {
    m_store.WriteInteger(PlayerSection, kMovieWindowSize, mode);
}

bool TZendrelSettings::FullScreen() const {
    return m_store.ReadBool(PlayerSection, kFullScreen, false);
}

void TZendrelSettings::SetFullScreen(bool fullScreen) const {
    m_store.WriteBool(PlayerSection, kFullScreen, fullScreen);
}

bool TZendrelSettings::ResumePlayback() const {
    return m_store.ReadBool(PlayerSection, kResumePlayback, true);
}

void TZendrelSettings::SetResumePlayback(bool resume) const {
    m_store.WriteBool(PlayerSection, kResumePlayback, resume);
}

int TZendrelSettings::Volume() const {
    return m_store.ReadInteger(PlayerSection, kVolume, -1);
}

void TZendrelSettings::SetVolume(int percent) const {
    m_store.WriteInteger(PlayerSection, kVolume, percent);
}

bool TZendrelSettings::Shuffle() const {
    return m_store.ReadBool(PlayerSection, kShuffle, false);
}

void TZendrelSettings::SetShuffle(bool shuffle) const {
    m_store.WriteBool(PlayerSection, kShuffle, shuffle);
}

bool TZendrelSettings::RepeatOne() const {
    return m_store.ReadBool(PlayerSection, kRepeatOne, false);
}

void TZendrelSettings::SetRepeatOne(bool repeat) const {
    m_store.WriteBool(PlayerSection, kRepeatOne, repeat);
}

bool TZendrelSettings::AlwaysOnTop() const {
    return m_store.ReadBool(PlayerSection, kAlwaysOnTop, false);
}

void TZendrelSettings::SetAlwaysOnTop(bool onTop) const {
    m_store.WriteBool(PlayerSection, kAlwaysOnTop, onTop);
}

QString TZendrelSettings::AudioDevice() const {
    return m_store.ReadString(PlayerSection, kAudioDevice, QString());
}

void TZendrelSettings::SetAudioDevice(const QString &device) const {
    m_store.WriteString(PlayerSection, kAudioDevice, device);
}

bool TZendrelSettings::FileTypesAreRegistered() const {
    return m_store.ReadBool(PlayerSection, kFileTypesAreRegistered, false);
}

void TZendrelSettings::SetFileTypesAreRegistered(bool registered) const {
    m_store.WriteBool(PlayerSection, kFileTypesAreRegistered, registered);
}

std::optional<QPoint> TZendrelSettings::WindowPlace(const QString &section) const {
    const int left = m_store.ReadInteger(section, kLeft, kMissing);
    const int top = m_store.ReadInteger(section, kTop, kMissing);
    if (left == kMissing || top == kMissing)
        return std::nullopt;
    return QPoint(left, top);
}

void TZendrelSettings::SetWindowPlace(const QString &section, const QPoint &place) const {
    m_store.WriteValues(section, {{kLeft, QString::number(place.x())}, {kTop, QString::number(place.y())}});
}

QStringList TZendrelSettings::RecentFiles(const QString &section, int capacity) const {
    const int count = qBound(0, m_store.ReadInteger(section, kRecentCount, 0), capacity);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = m_store.ReadString(section, recentEntry(i), QString());
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

void TZendrelSettings::SetRecentFiles(const QString &section, const QStringList &paths, int capacity) const {
    QList<QPair<QString, QString>> values;
    for (qsizetype i = 0; i < paths.size(); ++i)
        values.append({recentEntry(int(i)), paths[i]});
    values.append({kRecentCount, QString::number(paths.size())});
    QStringList removed;
    for (int i = int(paths.size()); i < capacity; ++i)
        removed.append(recentEntry(i));
    m_store.WriteValues(section, values, removed);
}
