// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win/win_system.h"

#include "platform/lock_folder.h"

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

QByteArray WinFolders::FolderIdentity(const QString &folder, QString *why)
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

QString WinFolders::PrivateFolder(QString *why)
{
    const auto none = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    // The local application data folder, never the profile itself.
    UserFolders folders;
    folders.local_app_data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = LockFolderPlace(folders);
    if (folder.isEmpty())
        return none(QStringLiteral("there is no local application data folder"));
    // The user's own, which other users cannot write.
    if (QDir().mkpath(folder))
        return folder;
    const QString refused = QStringLiteral("cannot make \"%1\"").arg(QDir::toNativeSeparators(folder));
    // Without a lock a second start would run a second copy: the user's own
    // temporary folder, in the profile as well.
    const QString temporary = LockFolderPlace({{}, {}, {}, QDir::tempPath()});
    if (!temporary.isEmpty() && QDir().mkpath(temporary)) {
        if (why)
            *why = refused;
        return temporary;
    }
    return none(refused);
}

void WinWindows::AllowForeground(qint64 pid)
{
    AllowSetForegroundWindow(DWORD(pid));
}

std::chrono::nanoseconds WinProcess::CpuTime()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return {};
    const auto ticks = [](const FILETIME &t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // In steps of 100 ns.
    return std::chrono::nanoseconds(qint64(ticks(kernel) + ticks(user)) * 100);
}
