// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win/desktop_compositor.h"

#include <QObject>
#include <atomic>

#include "platform/frame_pacer.h"
#include "platform/win/windows_api.h"

namespace {

// The desktop compositor's clock: a thread waits for its next frame
// (DCompositionWaitForCompositorClock from Windows 11 on, DwmFlush before)
// and hands the frame to the window's thread. Plain Win32 threads, which
// every MinGW thread model has.
class DesktopCompositor : public FrameSource {
public:
    DesktopCompositor(std::chrono::nanoseconds period, std::function<void()> on_frame)
        : frame(std::move(on_frame)), period_ns(period.count()), pacer(period)
    {
        if ((dcomp = LoadLibraryW(L"dcomp.dll")))
            wait_for_clock = Function<WaitForClock>(dcomp, "DCompositionWaitForCompositorClock");
        if ((dwmapi = LoadLibraryW(L"dwmapi.dll")))
            flush = Function<Flush>(dwmapi, "DwmFlush");
        asked = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if ((wait_for_clock || flush) && asked)
            thread = CreateThread(nullptr, 0, &DesktopCompositor::Run, this, 0, nullptr);
    }

    ~DesktopCompositor() override
    {
        stop = true;
        if (thread) {
            SetEvent(asked);
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        if (asked)
            CloseHandle(asked);
        if (dcomp)
            FreeLibrary(dcomp);
        if (dwmapi)
            FreeLibrary(dwmapi);
    }

    bool Usable() const { return thread != nullptr; }
    Kind Which() const override { return Kind::DesktopCompositor; }
    void Ask() override { SetEvent(asked); }
    void SetPeriod(std::chrono::nanoseconds period) override { period_ns = period.count(); }

private:
    using WaitForClock = DWORD(WINAPI *)(UINT, const HANDLE *, DWORD);
    using Flush = HRESULT(WINAPI *)();

    template <typename F>
    static F Function(HMODULE module, const char *name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    static DWORD WINAPI Run(void *self)
    {
        static_cast<DesktopCompositor *>(self)->Loop();
        return 0;
    }

    void Loop()
    {
        while (WaitForSingleObject(asked, INFINITE) == WAIT_OBJECT_0 && !stop) {
            // With the display off or composition stopped either may return
            // at once, or fail: the pacer then sleeps out the period.
            if (!(wait_for_clock && wait_for_clock(0, nullptr, 100) == 0) && flush)
                flush();
            pacer.SetPeriod(std::chrono::nanoseconds(period_ns.load()));
            const auto sleep = pacer.AfterWait(FramePacer::Clock::now());
            if (sleep > sleep.zero())
                Sleep(DWORD(std::chrono::ceil<std::chrono::milliseconds>(sleep).count()));
            QMetaObject::invokeMethod(&context, [call = frame] { call(); }, Qt::QueuedConnection);
        }
    }

    std::function<void()> frame;
    QObject context;  // on the window's thread: the frames go there, and go with this
    std::atomic<long long> period_ns;
    FramePacer pacer;  // the thread's own
    HMODULE dcomp = nullptr;
    HMODULE dwmapi = nullptr;
    WaitForClock wait_for_clock = nullptr;
    Flush flush = nullptr;
    HANDLE asked = nullptr;
    HANDLE thread = nullptr;
    std::atomic<bool> stop{false};
};

}  // namespace

std::unique_ptr<FrameSource> OpenDesktopCompositor(std::chrono::nanoseconds period, std::function<void()> frame)
{
    auto source = std::make_unique<DesktopCompositor>(period, std::move(frame));
    if (!source->Usable())
        return nullptr;
    return source;
}
