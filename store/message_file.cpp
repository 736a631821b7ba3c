#include "store/message_file.h"

#include <QFile>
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

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(cp1252_high[byte - 0x80]) : QChar(byte);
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
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = DecodeWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QByteArray EncodeMessage(const QString &text)
{
    return text.toUtf8();
}

std::optional<QString> LoadMessage(const QString &path)
{
    // Read as bytes: the decoder takes both line ends, from either platform.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeMessage(bytes);
}

std::optional<QString> SaveMessage(const QString &text, const QString &path)
{
    return WriteWholeTextFile(path, EncodeMessage(text));
}
