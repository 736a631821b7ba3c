// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win/win_system.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/win/windows_api.h"

namespace {

QString SystemReason()
{
    return qt_error_string(int(GetLastError()));
}

}  // namespace

namespace win {

FileFacts Stamp(const QString &path)
{
    // No inode here: a file renamed in has a birth time of its own. Reading
    // the file's index would need an open handle, and any open handle makes
    // a rename over the file fail.
    FileFacts stamp;
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.id = quint64(info.birthTime().toMSecsSinceEpoch());
    stamp.size = info.size();
    stamp.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    return stamp;
}

QByteArray FolderIdentity(const QString &folder, QString *why)
{
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (!known && why)
        *why = SystemReason();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (!known)
        return {};
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':'
         + QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

QString PrivateFolder(QString *why)
{
    // The user's own profile, which other users cannot write.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir().mkpath(runtime)) {
        if (why)
            *why = QStandardPaths::displayName(QStandardPaths::RuntimeLocation);
        return QString();
    }
    return runtime;
}

void AllowForeground(qint64 pid)
{
    AllowSetForegroundWindow(DWORD(pid));
}

std::chrono::nanoseconds ProcessCpuTime()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return {};
    const auto ticks = [](const FILETIME &t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // In steps of 100 ns.
    return std::chrono::nanoseconds(qint64(ticks(kernel) + ticks(user)) * 100);
}

}  // namespace win
