// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The programs as the host starts them, watched from outside, each figure
// beside the bare-Qt floor (bench/floor) in the same run, as a ratio, since
// absolute times on a shared machine are noise: spawn to the ticker mapped
// and to its first frame; wake-ups and CPU per second of a ticker nobody
// sees (on another virtual desktop); peak RSS. The floor is also measured
// with a QLocalServer, what QtNetwork adds to a bare program.
//
// Needs an X display with a window manager that has virtual desktops, an
// Xvfb with openbox:
//   xvfb-run -s '-screen 0 1280x720x24' sh -c 'openbox --sm-disable & sleep 1; build/bench/process_bench'
// VIDEO_TICKER_BENCH_BEFORE=path/to/an/earlier/prestavo adds that build to
// every figure, side by side; VIDEO_TICKER_BENCH_ROUNDS sets the starts per
// program (11 by default).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Program {
    const char *name;
    QByteArray path;
    bool ticker;  // one of ours, which reads Ticker.ini and Ticker.txt
};

std::vector<Program> Programs()
{
    std::vector<Program> programs{{"floor", TICKER_FLOOR, false},
                                  {"prestavo", TICKER_PRESTAVO, true},
                                  {"floor_local_server", TICKER_FLOOR_LOCAL_SERVER, false}};
    if (const QByteArray before = qgetenv("VIDEO_TICKER_BENCH_BEFORE"); !before.isEmpty())
        programs.push_back({"before", before, true});
    return programs;
}

int Rounds()
{
    const int rounds = qEnvironmentVariableIntValue("VIDEO_TICKER_BENCH_ROUNDS");
    return rounds > 0 ? rounds : 11;
}

// The strip's place: where the floor stands and where Ticker.ini puts the ticker.
constexpr int strip_x = 0, strip_y = 40, strip_w = 400, strip_h = 40;

QByteArray Settings(bool framed)
{
    return QByteArray("[Settings]\nwindowpos x = 500\nwindowpos y = 300\n")
         + "tickerpos x = " + QByteArray::number(strip_x) + "\ntickerpos y = " + QByteArray::number(strip_y)
         + "\nticker width = " + QByteArray::number(strip_w) + "\nticker height = "
         + QByteArray::number(strip_h) + "\nticker frame = " + (framed ? "ON" : "OFF") + "\n";
}

// A host's short message, or one of `length` bytes.
QByteArray Message(qsizetype length = 0)
{
    QByteArray text("Welcome to karaoke night!\nNext up:\n");
    for (int i = 1; length ? text.size() < length : i <= 5; ++i)
        text += "Singer " + QByteArray::number(i) + " - A Song Title\n";
    return length ? text.left(length) : text;
}

// One start of a program in a folder of its own, ended when it goes.
class Run {
public:
    Run(const Program &program, bool framed, const QByteArray &message = Message())
    {
        for (const auto &[name, bytes] : {std::pair{"Ticker.ini", Settings(framed)}, std::pair{"Ticker.txt", message}}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                std::abort();
        }
        const QByteArray dir = QFile::encodeName(folder.path());
        QByteArray path = program.path;
        QByteArray option("--framed");
        char *argv[] = {path.data(), framed && !program.ticker ? option.data() : nullptr, nullptr};
        started = Clock::now();
        pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (::chdir(dir.constData()) == 0)
                ::execv(argv[0], argv);
            ::_exit(127);
        }
    }
    ~Run()
    {
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    pid_t pid = -1;
    Clock::time_point started;

    // The sum over the process's threads of a figure in /proc.
    template <typename Take>
    double SumOverThreads(const char *file, Take take) const
    {
        double sum = 0;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks + u'/' + task + u'/' + QLatin1String(file));
            if (status.open(QIODevice::ReadOnly))
                sum += take(status.readAll());
        }
        return sum;
    }
    // Times the threads went to sleep to wait for something: each a wake-up.
    double WakeUps() const
    {
        return SumOverThreads("status", [](const QByteArray &status) {
            const qsizetype at = status.indexOf("\nvoluntary_ctxt_switches:");
            return at < 0 ? 0.0 : status.mid(at + 25).trimmed().split('\n').front().toDouble();
        });
    }
    // CPU time so far, in ms.
    double CpuMs() const
    {
        return SumOverThreads("schedstat", [](const QByteArray &stat) { return stat.split(' ').front().toDouble() / 1e6; });
    }
    // The process's peak resident set, in MB.
    double PeakRssMb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("\nVmHWM:");
        return at < 0 ? 0 : text.mid(at + 7).trimmed().split(' ').front().toDouble() / 1024;
    }

private:
    QTemporaryDir folder;
};

// The X display, watched from outside.
class Display {
public:
    Display() : connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection))
            return;
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // Grey behind everything: a window that has not painted yet shows it.
        const uint32_t root_values[] = {0x808080, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, root_values);
        xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
        current_desktop = Atom("_NET_CURRENT_DESKTOP");
        number_of_desktops = Atom("_NET_NUMBER_OF_DESKTOPS");
        xcb_flush(connection);
    }
    ~Display() { xcb_disconnect(connection); }
    bool Usable() const { return screen != nullptr; }

    // Forgets the events so far.
    void Drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            std::free(event);
    }
    // Whether a window was mapped since the last look: override-redirect
    // ones (a bare strip) or the window manager's frames.
    bool Mapped(bool bare)
    {
        bool mapped = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                mapped = mapped || bool(map->override_redirect) == bare;
            }
            std::free(event);
        }
        return mapped;
    }
    // Whether the strip's place is black now: painted by a ticker.
    bool StripPainted()
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, strip_x, strip_y, strip_w, strip_h,
                          ~0u),
            nullptr);
        if (!image)
            return false;
        const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        const int black = int(std::count_if(pixels, pixels + count, [](uint32_t p) { return (p & 0xffffff) == 0; }));
        std::free(image);
        return count > 0 && black * 10 >= count * 9;
    }
    void Desktop(uint32_t which)
    {
        if (which > 0)
            Message(number_of_desktops, std::max<uint32_t>(which + 1, 2));
        Message(current_desktop, which);
        xcb_flush(connection);
    }

private:
    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    void Message(xcb_atom_t type, uint32_t value)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = screen->root;
        event.type = type;
        event.data.data32[0] = value;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }

    xcb_connection_t *connection;
    xcb_screen_t *screen = nullptr;
    xcb_atom_t current_desktop = XCB_ATOM_NONE;
    xcb_atom_t number_of_desktops = XCB_ATOM_NONE;
};

Display &TheDisplay()
{
    static Display display;
    return display;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Each program's figure, and each one's ratio to the floor's (the first).
void Report(benchmark::State &state, const char *figure, const std::vector<Program> &programs,
            const std::vector<double> &values)
{
    for (std::size_t i = 0; i < programs.size(); ++i) {
        state.counters[std::string(programs[i].name) + "_" + figure] = values[i];
        if (i > 0 && values[0] > 0)
            state.counters[std::string(programs[i].name) + "_" + figure + "_x_floor"] = values[i] / values[0];
    }
}

// From the spawn to the bare strip mapped, and to its first frame there; the
// median of the rounds, the programs taking turns in each.
void BM_SpawnToFirstFrame(benchmark::State &state)
{
    Display &display = TheDisplay();
    const std::vector<Program> programs = Programs();
    std::vector<std::vector<double>> mapped(programs.size()), painted(programs.size());
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            for (std::size_t i = 0; i < programs.size(); ++i) {
                // The strip's place grey again, the last run's window gone.
                std::this_thread::sleep_for(300ms);
                display.Drain();
                Run run(programs[i], false);
                std::optional<Clock::time_point> map, frame;
                while (!frame && Clock::now() - run.started < 10s) {
                    if (!map && display.Mapped(true))
                        map = Clock::now();
                    if (map && display.StripPainted())
                        frame = Clock::now();
                    std::this_thread::sleep_for(200us);
                }
                if (!frame) {
                    state.SkipWithError("no first frame within 10 s");
                    return;
                }
                mapped[i].push_back(Ms(*map - run.started));
                painted[i].push_back(Ms(*frame - run.started));
            }
        }
        std::vector<double> map_ms, frame_ms;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            map_ms.push_back(Median(mapped[i]));
            frame_ms.push_back(Median(painted[i]));
        }
        state.SetIterationTime(frame_ms[programs.size() > 1 ? 1 : 0] / 1000);
        Report(state, "map_ms", programs, map_ms);
        Report(state, "frame_ms", programs, frame_ms);
    }
}
BENCHMARK(BM_SpawnToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Wake-ups and CPU per second of the framed strip shown, and then on another
// virtual desktop, where the window manager unmaps it.
void BM_UnseenWakeUps(benchmark::State &state)
{
    Display &display = TheDisplay();
    const std::vector<Program> programs = Programs();
    std::vector<double> seen_wakes, unseen_wakes, seen_cpu, unseen_cpu;
    for (auto _ : state) {
        for (const Program &program : programs) {
            display.Desktop(0);
            display.Drain();
            Run run(program, true);
            while (!display.Mapped(false) && Clock::now() - run.started < 10s)
                std::this_thread::sleep_for(1ms);
            // Past the start: placed, settled, the frame source chosen.
            std::this_thread::sleep_for(2s);
            const auto sample = [&run](std::vector<double> &wakes, std::vector<double> &cpu) {
                const double wakes_before = run.WakeUps(), cpu_before = run.CpuMs();
                const Clock::time_point from = Clock::now();
                std::this_thread::sleep_for(5s);
                const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
                wakes.push_back((run.WakeUps() - wakes_before) / seconds);
                cpu.push_back((run.CpuMs() - cpu_before) / seconds / 10);  // % of a core
            };
            sample(seen_wakes, seen_cpu);
            display.Desktop(1);
            std::this_thread::sleep_for(1s);
            sample(unseen_wakes, unseen_cpu);
            display.Desktop(0);
        }
        state.SetIterationTime(5);
        Report(state, "seen_wakeups_per_s", programs, seen_wakes);
        Report(state, "seen_cpu_pct", programs, seen_cpu);
        Report(state, "unseen_wakeups_per_s", programs, unseen_wakes);
        Report(state, "unseen_cpu_pct", programs, unseen_cpu);
    }
}
BENCHMARK(BM_UnseenWakeUps)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Peak RSS 3 s after the first frame, with the short message (0) and with
// the longest a message can be, 512 KB (1); the floor has none.
void BM_PeakRss(benchmark::State &state)
{
    Display &display = TheDisplay();
    const std::vector<Program> programs = Programs();
    const QByteArray message = state.range(0) ? Message(512 * 1024) : Message();
    std::vector<std::vector<double>> peaks(programs.size());
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < programs.size(); ++i) {
                std::this_thread::sleep_for(300ms);
                display.Drain();
                Run run(programs[i], false, message);
                while (!display.StripPainted() && Clock::now() - run.started < 10s)
                    std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(3s);
                peaks[i].push_back(run.PeakRssMb());
            }
        }
        std::vector<double> peak;
        for (const auto &values : peaks)
            peak.push_back(Median(values));
        state.SetIterationTime(3);
        Report(state, "peak_rss_mb", programs, peak);
    }
}
BENCHMARK(BM_PeakRss)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!TheDisplay().Usable()) {
        std::fputs("process_bench: needs an X display with a window manager (see the file's head)\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
