#include "store/whole_file.h"

#include <QDir>
#include <QSaveFile>

std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size()
        || !file.commit())
        return file.errorString();
    return std::nullopt;
}

QString ShownPath(const QString &name)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}
