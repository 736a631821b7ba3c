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

namespace win {

FileStamp Stamp(const QString &path)
{
    // Which file it is by its birth time, for want of a better one without a
    // handle: the volume and index would need the file opened, and any
    // handle open on it, however shared, made a rename over the file fail
    // (under wine it did). The limit: Windows hands the birth time of a file
    // just deleted or renamed away to the next file of that name, so a
    // replacement of the same size and time is this same file by its stamp.
    // Only the bytes tell it apart, and they are compared only while the
    // stamp is in doubt (StampMayMissARewrite in keeping/known_file.cpp);
    // later, such a replacement can be written over unseen.
    FileStamp stamp;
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
    if (!QDir().mkpath(folder))
        return none(QStringLiteral("cannot make \"%1\"").arg(QDir::toNativeSeparators(folder)));
    return folder;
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
