// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// "Ticker.txt": the host's message, kept between runs. UTF-8 on writing; on
// reading UTF-8, and each byte that is not valid UTF-8 as Windows-1252, so an
// older file saved in that code page, or one with a line pasted from one,
// keeps every character; a file that starts with a UTF-16 byte-order mark
// (FF FE or FE FF) as UTF-16.

inline const QString message_file_name = QStringLiteral("Ticker.txt");

// The editor's content when no message file can be read.
QString WelcomeLines();

// Bytes of a message file to its text: byte-order mark dropped, CR LF and LF
// both as one line feed.
QString DecodeMessage(const QByteArray &bytes);

// The text as UTF-8 without a byte-order mark; line feeds stay line feeds
// (the file's text mode writes them in the platform's form).
QByteArray EncodeMessage(const QString &text);

// The editor's full text (its lines, each ending in a line feed) as the
// file keeps it: without the line ends after its last line, so that a list
// pasted with blank lines after it scrolls without a gap. A text of nothing
// but line ends keeps them, as the host typed them.
QString MessageToKeep(const QString &editor_full_text);

// Why `text` is no message the program keeps ("longer than 524,288
// characters"); nothing when it is one.
std::optional<QString> TooLongForAMessage(const QString &text);

// The message in a file's bytes, or nothing, with the reason in `why`, when
// it is longer than a message may be.
std::optional<QString> MessageFromFile(const QByteArray &bytes, QString *why = nullptr);

// The stored message, or nothing when the file cannot be read, with the
// reason in `why` (empty when there is no file).
std::optional<QString> LoadMessage(const QString &path = message_file_name, QString *why = nullptr);

// Replaces the file as a whole or not at all. Returns the system's reason on
// failure, nothing on success.
std::optional<QString> SaveMessage(const QString &text, const QString &path = message_file_name);
