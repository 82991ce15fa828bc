// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeFile.h"

#include "platform/BoundedRead.h"
#include "platform/WinText.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <windows.h>

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    bool close() {
        const bool ok = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle;
};

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// Opens what the path names (links followed) for reading its attributes or data.
HANDLE openExisting(const QString &path, DWORD access) {
    return ::CreateFileW(WideText(native(path)), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

qint64 nanoseconds(LARGE_INTEGER time) {
    // 100 ns steps since 1601; the stamps only need to compare.
    return time.QuadPart * 100;
}

FileStamp stampOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(file, &info) ||
        !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.regular = ::GetFileType(file) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modifiedNs = nanoseconds(basic.LastWriteTime);
    stamp.changedNs = nanoseconds(basic.ChangeTime);
    return stamp;
}

// The file that a write replaces: the path itself, or the final target of a
// link to a regular file. Empty, with the reason, when the path names anything
// else.
QString writeTarget(const QString &path, QString *reason, bool *exists) {
    *exists = false;
    const DWORD attributes = ::GetFileAttributesW(WideText(native(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (isMissing(error))
            return path;
        *reason = SystemErrorText(error);
        return {};
    }
    Handle file(openExisting(path, 0));
    if (!file.valid()) {
        *reason = SystemErrorText(::GetLastError());
        return {};
    }
    if (!stampOf(file.get()).regular) {
        *reason = QStringLiteral("not a regular file");
        return {};
    }
    *exists = true;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    wchar_t buffer[32768];
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), buffer, 32768, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 32768) {
        *reason = SystemErrorText(::GetLastError());
        return {};
    }
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(length)));
}

} // namespace

FileRead ReadRegularFile(const QString &path, qint64 maxBytes) {
    FileRead result;
    // Looked at before opening, so a pipe or a device is never opened at all.
    const DWORD attributes = ::GetFileAttributesW(WideText(native(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        result.status = isMissing(error) ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = SystemErrorText(error);
        return result;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || path.startsWith(QLatin1String("//./")) ||
        path.startsWith(QLatin1String("\\\\.\\"))) {
        result.status = ReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    Handle file(openExisting(path, GENERIC_READ));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        result.status = isMissing(error) ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = SystemErrorText(error);
        return result;
    }
    const FileStamp stamp = stampOf(file.get());
    if (!stamp.regular) {
        result.status = ReadStatus::NotRegular;
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    return ReadBounded(stamp.size, maxBytes, [&file](char *buffer, qint64 room, QString *error) -> qint64 {
        DWORD n = 0;
        if (!::ReadFile(file.get(), buffer, DWORD(qMin<qint64>(room, 1 << 30)), &n, nullptr)) {
            *error = SystemErrorText(::GetLastError());
            return -1;
        }
        return n;
    });
}

FileStamp StampOf(const QString &path) {
    if (path.isEmpty())
        return {};
    Handle file(openExisting(path, 0));
    return file.valid() ? stampOf(file.get()) : FileStamp{};
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error, FileStamp *written) {
    QString reason;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool exists = false;
    const QString target = writeTarget(path, &reason, &exists);
    if (target.isEmpty())
        return fail(reason);

    const QFileInfo info(target);
    QString temporary;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && raw == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = info.path() + QStringLiteral("/.") + info.fileName().left(200) + QLatin1Char('.') +
                    QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".new");
        raw = ::CreateFileW(WideText(native(temporary)), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return fail(SystemErrorText(::GetLastError()));
    }
    if (raw == INVALID_HANDLE_VALUE)
        return fail(SystemErrorText(ERROR_FILE_EXISTS));
    Handle file(raw);

    // Every step is checked: on a full disk a buffered write can look fine until the flush.
    qint64 done = 0;
    bool complete = true;
    while (complete && done < bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = DWORD(qMin<qint64>(bytes.size() - done, 1 << 30));
        complete = ::WriteFile(file.get(), bytes.constData() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    complete = complete && ::FlushFileBuffers(file.get());
    const DWORD writeError = ::GetLastError();
    const FileStamp stamp = complete ? stampOf(file.get()) : FileStamp{};
    const bool closed = file.close();
    if (!complete || !closed) {
        ::DeleteFileW(WideText(native(temporary)));
        return fail(SystemErrorText(!complete ? writeError : ::GetLastError()));
    }
    // Replacing keeps the old file's owner, access list and attributes.
    const bool replaced =
        exists ? ::ReplaceFileW(WideText(native(target)), WideText(native(temporary)), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
               : ::MoveFileExW(WideText(native(temporary)), WideText(native(target)), MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        const DWORD code = ::GetLastError();
        ::DeleteFileW(WideText(native(temporary)));
        return fail(SystemErrorText(code));
    }
    if (written) {
        *written = StampOf(target);
        if (!written->exists)
            *written = stamp;
    }
    return true;
}

qsizetype MaxPathBytes() {
    // The longest path the wide calls take, without its terminating NUL.
    return 32767 - 1;
}

bool WritePrivateFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    return WriteFileAtomically(path, bytes, error);
}

bool MoveAside(const QString &path, QString *movedTo, QString *error) {
    DWORD code = ERROR_FILE_NOT_FOUND;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString to =
            path + QStringLiteral(".unreadable") + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString());
        // Without MOVEFILE_REPLACE_EXISTING: never over a name that exists.
        if (::MoveFileExW(WideText(native(path)), WideText(native(to)), MOVEFILE_WRITE_THROUGH)) {
            if (movedTo)
                *movedTo = to;
            return true;
        }
        code = ::GetLastError();
        if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS)
            break;
    }
    if (error)
        *error = SystemErrorText(code);
    return false;
}

bool WriteFileAtomicallyOrInPlace(const QString &path, const QByteArray &bytes, QString *error) {
    // No in-place road here yet: a folder the user may not write refuses the save.
    return WriteFileAtomically(path, bytes, error);
}
