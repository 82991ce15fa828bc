// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileLock.h"

#include "platform/WinText.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <utility>
#include <windows.h>

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(int timeoutMs, QString *error) {
    if (isLocked())
        return true;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    HANDLE file = ::CreateFileW(WideText(QDir::toNativeSeparators(m_path)), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail(SystemErrorText(::GetLastError()));
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return fail(QStringLiteral("not a regular file"));
    }
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            m_handle = reinterpret_cast<qintptr>(file);
            return true;
        }
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION || deadline.hasExpired()) {
            ::CloseHandle(file);
            return fail(code == ERROR_LOCK_VIOLATION ? QStringLiteral("held by another process")
                                                     : SystemErrorText(code));
        }
        QThread::msleep(5);
    }
}

void FileLock::unlock() {
    if (m_handle < 0)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); // drops the lock
    m_handle = -1;
}
