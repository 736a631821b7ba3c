#include "store/settings_file.h"

#include <ini.h>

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
constexpr const char *section_name = "Settings";

bool SameKey(const char *a, const char *b)
{
    return QByteArray(a).compare(b, Qt::CaseInsensitive) == 0;
}

int TakeValue(void *user, const char *section, const char *name, const char *value)
{
    auto &settings = *static_cast<TickerSettings *>(user);
    if (qstrcmp(section, section_name) != 0)
        return 1;
    if (SameKey(name, flag_key)) {
        settings.tf = QString::fromUtf8(value);
        return 1;
    }
    for (const NumberKey &k : number_keys) {
        if (SameKey(name, k.key)) {
            bool ok = false;
            const int number = QByteArray(value).toInt(&ok);
            if (ok && number >= k.min && number <= k.max)
                settings.*k.field = number;
            break;
        }
    }
    return 1;  // keep reading: one bad line spoils only itself
}

}  // namespace

TickerSettings DecodeSettings(const QByteArray &bytes)
{
    TickerSettings settings;
    ini_parse_string(bytes.constData(), TakeValue, &settings);
    return settings;
}

QByteArray EncodeSettings(const TickerSettings &settings)
{
    QByteArray out = QByteArray("[") + section_name + "]\n";
    for (const NumberKey &k : number_keys)
        out += QByteArray(k.key) + " = " + QByteArray::number(settings.*k.field) + '\n';
    out += QByteArray(flag_key) + " = " + settings.tf.toUtf8() + "\n\n";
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
