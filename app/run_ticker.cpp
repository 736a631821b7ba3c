// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_ticker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>
#include <optional>
#include <utility>

#include "configuration/message_boxes.h"
#include "app/single_instance.h"
#include "platform/window_system.h"
#include "app/zozediz_udediz.h"
#include "store/whole_file.h"
#include "ticker/ticker_window.h"
#include "ticker_build_config.h"

namespace {

// Qt's own options, which every Qt program accepts and QApplication takes
// out; known here so that they are not taken for mistakes and --help-all can
// list them. An empty value name: a flag.
struct QtOption {
    const char *name;
    const char *value;
    const char *description;
};
constexpr QtOption qt_options[] = {
    {"platform", "platformName[:options]", "Specifies the Qt Platform Abstraction (QPA) plugin."},
    {"platformpluginpath", "path", "Specifies the path to platform plugins."},
    {"platformtheme", "theme", "Specifies the platform theme."},
    {"plugin", "plugin", "Specifies additional plugins to load. May appear more than once."},
    {"qmljsdebugger", "value", "Activates the QML/JS debugger with a specified port."},
    {"qwindowgeometry", "geometry", "Specifies the first window's geometry, as in 100x100+50+50."},
    {"qwindowicon", "icon", "Sets the default window icon."},
    {"qwindowtitle", "title", "Sets the title of the first window."},
    {"session", "session", "Restores the application from an earlier session."},
    {"display", "hostname:screen_number", "Switches displays on X11."},
    {"geometry", "geometry", "Same as -qwindowgeometry."},
    {"style", "style", "Sets the application's widget style."},
    {"stylesheet", "stylesheet", "Sets the application's style sheet."},
    {"name", "name", "Sets the application name (X11)."},
    {"title", "title", "Sets the application title (X11)."},
    {"visual", "TrueColor", "Forces a TrueColor visual on an 8-bit display (X11)."},
    {"ncols", "count", "Limits the colours allocated in the colour cube on an 8-bit display (X11)."},
    {"cmap", "value", "Installs a private colour map on an 8-bit display (X11)."},
    {"im", "server", "Sets the input method server, as XMODIFIERS does (X11)."},
    {"reverse", "", "Sets the application's layout direction to right to left."},
    {"widgetcount", "", "Prints at the end how many widgets were left undestroyed."},
    {"sync", "", "Runs in X synchronous mode (X11)."},
    {"nograb", "", "Never grabs the mouse or the keyboard."},
    {"dograb", "", "Overrides the -nograb that running under a debugger implies."},
    {"testability", "", "Loads the testability plugin."},
};

bool TakesValue(const QtOption &option)
{
    return *option.value != '\0';
}

// Nothing but Qt's options, --help and --version; read before any window
// system is needed, so that --help works without a display. Returns the exit
// status when the program is not to start, and tells whether a platform was
// chosen on the command line.
std::optional<int> ReadCommandLine(const QStringList &arguments, const QString &name, const TickerSpeed &speed,
                                   bool &platform_chosen)
{
    // Qt's options shown (--help-all) or not (--help).
    const auto parser_for = [&speed](QCommandLineParser &parser, bool show_qt) {
        // Qt's single-dash words (-platform xcb), and -h and -v as well.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("Scrolls the host's message on an always-on-top strip over the video, %1 pixels per "
                           "second. Keeps Ticker.ini and Ticker.txt in the working directory.")
                .arg(speed.pixels_per_second));
        parser.addHelpOption();
        parser.addVersionOption();
        for (const QtOption &option : qt_options) {
            QCommandLineOption qt(QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                                  QString::fromLatin1(option.value));
            if (!show_qt)
                qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
    };
    QCommandLineParser parser;
    parser_for(parser, false);
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), name);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty()
                                ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                                : parser.errorText();
        std::fprintf(stderr, "%s: %s\n%s", qPrintable(name), qPrintable(error), qPrintable(usage));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser all;
        parser_for(all, true);
        std::fputs(qPrintable(all.helpText().replace(QStringLiteral("<executable_name>"), name)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(name), TICKER_VERSION);
        return 0;
    }
    platform_chosen = parser.isSet(QStringLiteral("platform"));
    return std::nullopt;
}

}  // namespace

std::vector<QByteArray> ForQt(int argc, char *argv[])
{
    std::vector<QByteArray> out;
    // The word after an option that takes a value is that value, whatever it
    // looks like: "-plugin -style=" loads a plugin named "-style=".
    bool value_next = false;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        out.push_back(argument);
        if (i == 0 || value_next || !argument.startsWith('-')) {
            value_next = false;
            continue;
        }
        const qsizetype equals = argument.indexOf('=');
        const QByteArray option =
            (equals < 0 ? argument : argument.left(equals)).mid(argument.startsWith("--") ? 2 : 1);
        const auto known = std::find_if(std::begin(qt_options), std::end(qt_options),
                                        [&](const QtOption &qt) { return option == qt.name; });
        if (known == std::end(qt_options) || !TakesValue(*known))
            continue;
        if (equals < 0) {
            value_next = true;
        } else {
            out.back() = '-' + option;
            out.push_back(argument.mid(equals + 1));
        }
    }
    return out;
}

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The window system to show the windows on, added to Qt's arguments where
// the program chooses it. Returns the exit status when there is none.
std::optional<int> ChooseDisplay(const QString &name, bool platform_chosen, std::vector<QByteArray> &qt_arguments)
{
    switch (ChooseWindowSystem(platform_chosen || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))) {
    case WindowSystem::AsChosen:
        break;
    case WindowSystem::XWayland:
        qt_arguments.insert(qt_arguments.begin() + 1, {QByteArray("-platform"), QByteArray("xcb")});
        break;
    case WindowSystem::None:
        std::fprintf(stderr, "%s: no display to show the ticker on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     qPrintable(name));
        return 1;
    case WindowSystem::WaylandGone:
        std::fprintf(stderr,
                     "%s: no display to show the ticker on: no Wayland compositor listens at WAYLAND_DISPLAY=%s, "
                     "and DISPLAY is not set\n",
                     qPrintable(name), qPrintable(qEnvironmentVariable("WAYLAND_DISPLAY")));
        return 1;
    }
    return std::nullopt;
}

// Qt's arguments as QApplication takes them, kept for as long as it runs:
// it holds on to the count and the words.
class QtCommandLine {
public:
    explicit QtCommandLine(std::vector<QByteArray> arguments) : words(std::move(arguments))
    {
        for (QByteArray &word : words)
            pointers.push_back(word.data());
        count = int(pointers.size());
        pointers.push_back(nullptr);
    }
    int &Count() { return count; }
    char **Words() { return pointers.data(); }

private:
    std::vector<QByteArray> words;
    std::vector<char *> pointers;
    int count = 0;
};

void SayWhatWaylandCannot(const QString &name)
{
    if (WindowSystemInUse() == RunningOn::Wayland)
        std::fprintf(stderr,
                     "%s: on Wayland the ticker can be neither placed nor kept on top of the video; "
                     "run it on X11 or XWayland (with DISPLAY set and no -platform or QT_QPA_PLATFORM)\n",
                     qPrintable(name));
}

// Each program its own icon, each size in a folder named after it. Only the
// sizes a desktop draws a window's icon at: title bars and task bars take the
// style's small and large sizes, task switchers 48 px, on the screen's
// pixels. Every size given is loaded and sent with each window, and the
// largest cost far more than these.
void SetProgramIcon(const TickerSpeed &own)
{
    std::vector<int> sizes;
    for (const QString &size : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs))
        sizes.push_back(size.toInt());
    std::sort(sizes.begin(), sizes.end());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    std::vector<int> wanted;
    for (const int drawn : {QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize),
                            QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize), 48}) {
        // The smallest as large as the drawing, or else the largest there is.
        const auto fit = std::lower_bound(sizes.begin(), sizes.end(), int(std::ceil(drawn * ratio)));
        if (!sizes.empty())
            wanted.push_back(fit == sizes.end() ? sizes.back() : *fit);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    QIcon icon;
    const QString icon_name = QString::fromLatin1(own.name);
    // Smallest first, as window managers read them.
    for (const int size : wanted)
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(icon_name), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// The folder's lock, or the running copy told of this start. Returns the
// exit status when this copy is not to run.
std::optional<int> ClaimTheFolder(SingleInstance &instance, const QString &name, const QString &folder)
{
    // A wait for the running copy that lasts is said on standard error and on
    // the screen: the host starts the program without a console.
    std::unique_ptr<QProgressDialog> waiting;
    const SingleInstance::Claimed claimed = instance.Claim([&] {
        if (!waiting) {
            const QString text = QStringLiteral("Waiting for the ticker that runs with the files in %1 to answer")
                                     .arg(folder);
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(text));
            waiting = std::make_unique<QProgressDialog>(text + QStringLiteral("…"), QStringLiteral("Stop waiting"),
                                                        0, 0);
            waiting->setWindowTitle(QStringLiteral("Video Ticker: waiting"));
            waiting->show();
        }
        QCoreApplication::processEvents();
        return !waiting->wasCanceled();
    });
    waiting.reset();
    if (!instance.Warning().isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(instance.Warning()));
    switch (claimed) {
    case SingleInstance::Claimed::Owner:
        break;
    case SingleInstance::Claimed::Forwarded:
        std::fprintf(stderr, "%s: a ticker already runs with the files in %s; it has come forward\n",
                     qPrintable(name), qPrintable(folder));
        return 0;
    case SingleInstance::Claimed::GaveUp:
        std::fprintf(stderr, "%s: stopped waiting; the ticker did not start\n", qPrintable(name));
        return 1;
    case SingleInstance::Claimed::Refused: {
        const QString why = QStringLiteral("The ticker cannot start in %1: %2.")
                                .arg(folder, instance.Reason());
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(why));
        Ask(nullptr, {QMessageBox::Critical, QStringLiteral("Video Ticker"), why});
        return 1;
    }
    }
    return std::nullopt;
}

// A later start in the folder brings the windows forward; one of the other
// speed is told why it did not start.
void AnswerLaterStarts(SingleInstance &instance, const TickerSpeed &own, const QString &folder)
{
    instance.Listen([&own, &other = OtherSpeed(own), folder](const QString &later) {
        ConfigWindow *config = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = dynamic_cast<ConfigWindow *>(window))
                (config = found)->ComeForward();
            if (auto *ticker = dynamic_cast<TickerWindow *>(window))
                ticker->ComeBack();
        }
        if (!config || later != QLatin1String(other.word))
            return;
        // Both menu entries share one folder: say why the other speed did not start.
        Ask(config, {QMessageBox::Information, QStringLiteral("Ticker already running"),
                     QStringLiteral("The %1 ticker, %2, runs with the files in this folder:\n%3\n\n"
                                    "The %4 ticker, %5, did not start. To start it, first close the \"%6\" "
                                    "window of the %1 ticker, %2.")
                         .arg(QLatin1String(own.word), QLatin1String(own.title), folder,
                              QLatin1String(other.word), QLatin1String(other.title),
                              QLatin1String(config_window_title))});
    });
}

// The windows, until the run ends; its exit status.
int RunTheWindows(const TickerSpeed &own, const QString &warning)
{
    ZozedizUdediz gui(own.step, warning);
    return gui.exit_status;
}

}  // namespace

int RunTicker(int argc, char *argv[], const TickerSpeed &own)
{
    const QStringList arguments = Arguments(argc, argv);
    const QString name = QFileInfo(arguments.value(0, QString::fromLatin1(own.name))).fileName();
    bool platform_chosen = false;
    if (const auto status = ReadCommandLine(arguments, name, own, platform_chosen))
        return *status;

    std::vector<QByteArray> qt_arguments = ForQt(argc, argv);
    if (const auto status = ChooseDisplay(name, platform_chosen, qt_arguments))
        return *status;

    QtCommandLine qt(std::move(qt_arguments));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKER_VERSION));
    QApplication app(qt.Count(), qt.Words());
    SayWhatWaylandCannot(name);
    SetProgramIcon(own);

    // Named before anything can delete it, so that messages can still name it.
    const QString folder = QDir::toNativeSeparators(WorkingFolder());
    SingleInstance instance(QStringLiteral("."), QString::fromLatin1(own.word));
    if (const auto status = ClaimTheFolder(instance, name, folder))
        return *status;
    AnswerLaterStarts(instance, own, folder);

    return RunTheWindows(own, instance.Warning());
}
