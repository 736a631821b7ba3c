#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Writes a text file as a whole or not at all: a failed or interrupted write
// keeps the earlier file. Line feeds become the platform's line ends. Returns
// the system's reason on failure, nothing on success.
std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes);

// A file of the working directory as the host is told of it: by its full
// path, since a folder chosen by the menu is out of sight.
QString ShownPath(const QString &name);
