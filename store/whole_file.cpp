#include "store/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString TooLarge()
{
    return QStringLiteral("larger than %1").arg(QString::fromLatin1(largest_file_words));
}

}  // namespace

namespace {

std::optional<QString> NotOurs(const QFileInfo &info)
{
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > largest_file)
        return TooLarge();
    return std::nullopt;
}

}  // namespace

std::optional<QString> NotAFileOfOurs(const QString &path)
{
    // Follows links: a link to a device is a device.
    return NotOurs(QFileInfo(path));
}

std::optional<QByteArray> ReadWholeFile(const QString &path, QString *why)
{
    if (why)
        why->clear();
    const auto refuse = [why](const QString &reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(QString());
    if (const auto reason = NotOurs(info))
        return refuse(*reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // A file that grows while it is read is still read no further.
    QByteArray bytes = file.read(largest_file + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    if (bytes.size() > largest_file)
        return refuse(TooLarge());
    return bytes;
}

std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes)
{
    if (const auto reason = NotAFileOfOurs(path))
        return reason;
    if (bytes.size() > largest_file)
        return TooLarge();
    // Unbuffered, so that each write reaches the system: a full disk takes
    // part of one without a word, and the next part then fails with the
    // system's own reason. Until commit() the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return file.errorString();
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            return file.errorString();
        written += part;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString ShownPath(const QString &name)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}
