#include "store/message_file.h"

#include <QStringDecoder>
#include <array>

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

// The length of the valid UTF-8 sequence at `at` and its character, or 0.
int Utf8Sequence(const unsigned char *at, qsizetype left, char32_t &character)
{
    const unsigned char lead = at[0];
    int length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, least = 0x10000;
    }
    if (length == 0 || length > left)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at[k] & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (at[k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not text.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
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
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = DecodeMixed(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QByteArray EncodeMessage(const QString &text)
{
    return text.toUtf8();
}

std::optional<QString> LoadMessage(const QString &path, QString *why)
{
    // Read as bytes: the decoder takes both line ends, from either platform.
    const auto bytes = ReadWholeFile(path, why);
    if (!bytes)
        return std::nullopt;
    return DecodeMessage(*bytes);
}

std::optional<QString> SaveMessage(const QString &text, const QString &path)
{
    return WriteWholeTextFile(path, EncodeMessage(text));
}
