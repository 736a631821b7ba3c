#include "app/run_ticker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "app/single_instance.h"
#include "app/zozediz_udediz.h"
#include "ticker_build_config.h"

namespace {

// Qt's own options, which every Qt program accepts and QApplication takes
// out; known here only so that they are not taken for mistakes. Those that
// take a value, then those that do not.
const char *const qt_options_with_value[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name",
    "title", "visual", "ncols", "cmap", "im",
};
const char *const qt_flags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

// Nothing but Qt's options, --help and --version; read before any window
// system is needed, so that --help works without a display. Returns the exit
// status when the program is not to start.
std::optional<int> ReadCommandLine(int argc, char *argv[], int scroll_step)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString name = QFileInfo(arguments.value(0, QStringLiteral("lentavo"))).fileName();

    QCommandLineParser parser;
    // Qt's single-dash words (-platform xcb), and -h and -v as well.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Scrolls the host's message on an always-on-top strip over the video, %1 pixels per "
                       "second. Keeps Ticker.ini and Ticker.txt in the working directory.")
            .arg(100 * scroll_step));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const char *option : qt_options_with_value) {
        QCommandLineOption qt(QString::fromLatin1(option), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char *option : qt_flags) {
        QCommandLineOption qt(QString::fromLatin1(option));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), name);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty()
                                ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                                : parser.errorText();
        std::fprintf(stderr, "%s: %s\n%s", qPrintable(name), qPrintable(error), qPrintable(usage));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        QStringList qt;
        for (const char *option : qt_options_with_value)
            qt << QStringLiteral("-%1 <value>").arg(QString::fromLatin1(option));
        for (const char *option : qt_flags)
            qt << QStringLiteral("-%1").arg(QString::fromLatin1(option));
        std::printf("%s\nQt's own options:\n  %s\n", qPrintable(usage), qPrintable(qt.join(QStringLiteral("\n  "))));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(name), TICKER_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int RunTicker(int argc, char *argv[], int scroll_step)
{
    if (const auto status = ReadCommandLine(argc, argv, scroll_step))
        return *status;
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKER_VERSION));
    QApplication app(argc, argv);

    SingleInstance instance(QDir::currentPath());
    if (!instance.Claim())
        return 0;  // the copy already running here has come forward
    instance.Listen([] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *config = dynamic_cast<ConfigWindow *>(window))
                config->ComeForward();
        }
    });

    ZozedizUdediz gui(scroll_step);
    return gui.exit_status;
}
