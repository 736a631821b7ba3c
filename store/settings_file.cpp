// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings_file.h"

#include <ini.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "store/utf8_bytes.h"
#include "store/whole_file.h"

namespace {

struct NumberKey {
    const char *key;
    int TickerSettings::*field;
    int min;
    int max;
};

// In the order the file lists them.
constexpr NumberKey number_keys[] = {
    {"windowpos x", &TickerSettings::x, -far_off, far_off},
    {"windowpos y", &TickerSettings::y, -far_off, far_off},
    {"tickerpos x", &TickerSettings::tx, -far_off, far_off},
    {"tickerpos y", &TickerSettings::ty, -far_off, far_off},
    {"ticker width", &TickerSettings::tw, 1, far_off},
    {"ticker height", &TickerSettings::th, 1, far_off},
};
constexpr const char *flag_key = "ticker frame";
constexpr const char *list_key = "list file";
// The other lists, each instead of the file.
constexpr const char *openkj_key = "list openkj";
constexpr const char *pikaraoke_key = "list pikaraoke";
constexpr NumberKey singers_key = {"list singers", &TickerSettings::list_singers, fewest_singers, most_singers};
constexpr const char *section_name = "Settings";

bool SameKey(const char *a, const char *b)
{
    return QByteArray(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The file as inih reads it, a line at a time, with the whole of the line
// being read at hand: inih cuts a long line and an inline comment, but the
// flag is taken as it stands.
struct Reading {
    explicit Reading(const QByteArray &file) : bytes(file) {}
    TickerSettings settings;
    const QByteArray &bytes;
    qsizetype next = 0;
    QByteArray line;              // the line inih has now, whole
    const char *given = nullptr;  // where inih has its part of it
    int given_size = 0;
};

// inih's reader: one line per call, at most as much of it as inih's buffer
// holds; the rest of a longer line is skipped rather than read as another.
char *NextLine(char *buffer, int size, void *stream)
{
    auto &reading = *static_cast<Reading *>(stream);
    if (reading.next >= reading.bytes.size() || size < 2)
        return nullptr;
    qsizetype end = reading.bytes.indexOf('\n', reading.next);
    end = end < 0 ? reading.bytes.size() : end + 1;
    reading.line = reading.bytes.mid(reading.next, end - reading.next);
    reading.next = end;
    const int given = int(std::min<qsizetype>(reading.line.size(), size - 1));
    std::memcpy(buffer, reading.line.constData(), size_t(given));
    buffer[given] = '\0';
    reading.given = buffer;
    reading.given_size = given;
    return buffer;
}

// The flag or the list's path from where inih found its value to the end of
// the line, blanks around it removed: every byte a host wrote there, ";" and
// all.
QString AsWritten(const Reading &reading, const char *value)
{
    const std::less_equal<const char *> not_after;
    if (!not_after(reading.given, value) || !not_after(value, reading.given + reading.given_size))
        return KeptText(QByteArray(value));
    return KeptText(reading.line.mid(value - reading.given).trimmed());
}

int TakeNumber(TickerSettings &settings, const NumberKey &k, const char *value)
{
    bool ok = false;
    const int number = QByteArray(value).toInt(&ok);
    if (ok && number >= k.min && number <= k.max)
        settings.*k.field = number;
    return 1;
}

int TakeValue(void *user, const char *section, const char *name, const char *value)
{
    auto &reading = *static_cast<Reading *>(user);
    TickerSettings &settings = reading.settings;
    if (qstrcmp(section, section_name) != 0)
        return 1;
    if (SameKey(name, flag_key)) {
        settings.tf = AsWritten(reading, value);
        return 1;
    }
    // One list at a time: the last one the file names.
    for (const auto &[key, field] : {std::pair{list_key, &TickerSettings::list_file},
                                     std::pair{openkj_key, &TickerSettings::list_openkj},
                                     std::pair{pikaraoke_key, &TickerSettings::list_pikaraoke}}) {
        if (SameKey(name, key)) {
            settings.list_file.clear();
            settings.list_openkj.clear();
            settings.list_pikaraoke.clear();
            settings.*field = AsWritten(reading, value);
            return 1;
        }
    }
    for (const NumberKey &k : number_keys)
        if (SameKey(name, k.key))
            return TakeNumber(settings, k, value);
    if (SameKey(name, singers_key.key))
        return TakeNumber(settings, singers_key, value);
    return 1;  // keep reading: one bad line spoils only itself
}

}  // namespace

TickerSettings DecodeSettings(const QByteArray &bytes)
{
    Reading reading(bytes);
    ini_parse_stream(NextLine, &reading, TakeValue, &reading);
    return reading.settings;
}

QByteArray EncodeSettings(const TickerSettings &settings)
{
    QByteArray out = QByteArray("[") + section_name + "]\n";
    for (const NumberKey &k : number_keys)
        out += QByteArray(k.key) + " = " + QByteArray::number(settings.*k.field) + '\n';
    out += QByteArray(flag_key) + " = " + KeptBytes(settings.tf) + '\n';
    // Only while a list is followed: without one, the file is as it always was.
    if (!settings.list_file.isEmpty())
        out += QByteArray(list_key) + " = " + KeptBytes(settings.list_file) + '\n';
    const QString &rotation = settings.list_openkj.isEmpty() ? settings.list_pikaraoke : settings.list_openkj;
    if (!rotation.isEmpty() && settings.list_file.isEmpty()) {
        out += QByteArray(settings.list_openkj.isEmpty() ? pikaraoke_key : openkj_key) + " = " + KeptBytes(rotation)
               + '\n';
        out += QByteArray(singers_key.key) + " = " + QByteArray::number(settings.list_singers) + '\n';
    }
    out += '\n';
    return out;
}

TickerSettings LoadSettings(const QString &path, QString *why)
{
    const auto bytes = ReadWholeFile(path, why);
    return bytes ? DecodeSettings(*bytes) : TickerSettings();
}

std::optional<QString> SaveSettings(const TickerSettings &settings, const QString &path)
{
    return WriteWholeTextFile(path, EncodeSettings(settings));
}
