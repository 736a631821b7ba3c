// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/message_file.h"

#include <QStringDecoder>
#include <array>

#include "store/utf8_bytes.h"
#include "store/whole_file.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1. The
// five unassigned bytes map to the control characters of the same value, as
// Windows itself reads them.
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar Windows1252(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? QChar(cp1252_high[byte - 0x80]) : QChar(byte);
}

// Valid UTF-8 as UTF-8, and each byte that is not part of it as Windows-1252:
// a file mostly in one with a few of the other keeps every character.
QString DecodeMixed(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (i < size) {
        char32_t character = 0;
        if (data[i] < 0x80) {
            text += QChar(data[i++]);
        } else if (const int length = Utf8Sequence(data + i, size - i, character)) {
            text += QStringView(QChar::fromUcs4(character));
            i += length;
        } else {
            text += Windows1252(data[i++]);
        }
    }
    return text;
}

// UTF-16 after its byte-order mark, as Windows editors save "Unicode": each
// unpaired surrogate, a last odd byte and a NUL become U+FFFD, which the
// editor shows, rather than a control character it would keep unseen.
QString DecodeUtf16(const QByteArray &bytes, bool little_endian)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype units = (bytes.size() - 2) / 2;
    const auto unit = [&](qsizetype k) -> char16_t {
        const unsigned char *at = data + 2 + 2 * k;
        return little_endian ? char16_t(at[0] | at[1] << 8) : char16_t(at[0] << 8 | at[1]);
    };
    QString text;
    text.reserve(units + 1);
    for (qsizetype k = 0; k < units; ++k) {
        const char16_t c = unit(k);
        if (QChar::isHighSurrogate(c) && k + 1 < units && QChar::isLowSurrogate(unit(k + 1))) {
            text += QChar(c);
            text += QChar(unit(++k));
        } else if (QChar::isSurrogate(c) || c == 0) {
            text += QChar::ReplacementCharacter;
        } else {
            text += QChar(c);
        }
    }
    if (bytes.size() % 2)
        text += QChar::ReplacementCharacter;
    return text;
}

}  // namespace

QString WelcomeLines()
{
    return QStringLiteral(
        "Welcome To The Karaoke Held Here Every Day At This Time.\n"
        "If you fancy singing please fill in a karaoke slip and give it to me at the DJ box.\n"
        "One song request per person at a time please.\n"
        "Singers are as follows:\n");
}

QString DecodeMessage(const QByteArray &bytes)
{
    // Stateless: a sequence cut short at the end is an error, not left for
    // more bytes that never come.
    QString text;
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        text = DecodeUtf16(bytes, bytes.startsWith("\xff\xfe"));
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = DecodeMixed(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QByteArray EncodeMessage(const QString &text)
{
    // The encoder takes room for three bytes a character, which the bytes
    // would keep for as long as they are kept: three times a Latin message.
    QByteArray bytes = text.toUtf8();
    bytes.squeeze();
    return bytes;
}

QString MessageToKeep(const QString &editor_full_text)
{
    const QString lines = editor_full_text.endsWith(u'\n') ? editor_full_text.chopped(1) : editor_full_text;
    qsizetype end = lines.size();
    while (end > 0 && lines[end - 1] == u'\n')
        --end;
    return end == 0 ? lines : lines.left(end);
}

std::optional<QString> TooLongForAMessage(const QString &text)
{
    if (text.size() > largest_message)
        return QStringLiteral("longer than %1").arg(QString::fromLatin1(largest_message_words));
    return std::nullopt;
}

std::optional<QString> MessageFromFile(const QByteArray &bytes, QString *why)
{
    QString text = DecodeMessage(bytes);
    if (const auto reason = TooLongForAMessage(text)) {
        if (why)
            *why = *reason;
        return std::nullopt;
    }
    return text;
}

std::optional<QString> LoadMessage(const QString &path, QString *why)
{
    // Read as bytes: the decoder takes both line ends, from either platform.
    const auto bytes = ReadWholeFile(path, why);
    if (!bytes)
        return std::nullopt;
    return MessageFromFile(*bytes, why);
}

std::optional<QString> SaveMessage(const QString &text, const QString &path)
{
    if (const auto reason = TooLongForAMessage(text))
        return reason;
    return WriteWholeTextFile(path, EncodeMessage(text));
}
