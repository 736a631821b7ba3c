// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pikaraoke_answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// The size is checked before parsing, so an oversized body is turned away unparsed; a body of
// exactly the limit still passes.
std::optional<QJsonDocument> Json(const QByteArray &body)
{
    if (body.size() > largest_pikaraoke_answer)
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

}  // namespace

std::optional<QStringList> QueueSingers(const QByteArray &body)
{
    const auto document = Json(body);
    if (!document || !document->isArray())
        return std::nullopt;
    QStringList singers;
    for (const QJsonValue &song : document->array()) {
        // toObject() of a value that is no object is an empty object, so this lookup is harmless
        // before the check below. One bad song refuses the whole queue, while an empty array gives
        // an empty list, not nothing.
        const QJsonValue user = song.toObject().value(QLatin1String("user"));
        if (!song.isObject() || !user.isString())
            return std::nullopt;
        singers.append(user.toString());
    }
    return singers;
}

std::optional<std::optional<QString>> NowSinging(const QByteArray &body)
{
    const auto document = Json(body);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonValue user = document->object().value(QLatin1String("now_playing_user"));
    // Only a null written in the JSON means nobody: a missing key reads as undefined, which
    // isNull() does not match, and is refused below.
    if (user.isNull())
        return std::optional<QString>();
    if (!user.isString())
        return std::nullopt;
    return std::optional<QString>(user.toString());
}

std::optional<QUrl> PiKaraokeRoot(const QString &address)
{
    // Strict mode refuses malformed text rather than mending it. A bare "localhost:5555" fails
    // too, since "localhost" is read as the scheme.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    QUrl root;
    root.setScheme(scheme);
    root.setHost(url.host());
    root.setPort(url.port());
    return root;
}
