#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/save_schedule.h"
#include "store/background_saver.h"
#include "store/ticker_settings.h"

class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TickerWindow;
class EndSignals;
class QFileSystemWatcher;
class PlacedWindow;

// The configuration window. Its close button asks the application first.
class ConfigWindow : public QWidget {
public:
    explicit ConfigWindow(std::function<void()> close_handler) : on_close(std::move(close_handler)) {}

    // Shown, raised and given the keyboard, also when minimised: what a
    // second start in the same folder asks of the running copy.
    void ComeForward();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Some window managers resize even a fixed-size window on request.
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> on_close;
};

// The whole program: constructing it runs start-up and the event loop, and it
// returns once the configuration window is gone.
class ZozedizUdediz {
public:
    explicit ZozedizUdediz(int scroll_step);

    // Tests only: the same start-up, without entering the event loop.
    struct StartOnly {};
    ZozedizUdediz(int scroll_step, StartOnly);

    ~ZozedizUdediz();
    ZozedizUdediz(const ZozedizUdediz &) = delete;
    ZozedizUdediz &operator=(const ZozedizUdediz &) = delete;

    void Setup();
    void Apply();
    void OnClosing();

    // Something the files hold may have changed: save soon, without a box.
    void Changed();
    // Writes, in the background, each file whose content differs from what
    // it is known to hold; the message first, and the settings only if that
    // worked. A failure is one line on standard error.
    void AutoSave();
    // Until the automatic saves asked for have ended and been taken note of.
    void WaitForSaves();
    // "Ticker.txt" has been still for a moment after a change on disk: the
    // editor follows another program's change, or the host chooses.
    void FollowMessageFile();
    // The system asks the program to end (a signal): both files written, no
    // box, and the event loop ends; the exit status tells whether both worked.
    void EndWithoutBox();

    int exit_status = 0;

    QString tf;
    QPointer<ConfigWindow> root;
    QWidget *top_frame = nullptr;
    QWidget *bottom_frame = nullptr;
    QPlainTextEdit *te = nullptr;
    QScrollBar *sb = nullptr;
    QPushButton *setup_button = nullptr;
    QPushButton *apply_button = nullptr;
    QPointer<TickerWindow> cw;

private:
    void StartUp(int scroll_step, std::chrono::milliseconds settle);
    void FollowScreens();
    void WatchForChanges();
    void WatchScreens();
    // Writes both files now, each tried even if the other fails; true when
    // both worked. Failures go to standard error.
    bool SaveBothQuietly();
    // Positions and sizes as the windows have them now, with the flag.
    TickerSettings CurrentSettings() const;
    // True when a save succeeded, or failed (`error`) and the host chose to
    // close without it.
    bool SavedOrGivenUp(const std::optional<QString> &error, const QString &what, const QString &file);

    QByteArray MessageBytes() const;
    QByteArray SettingsBytes() const;

    // What each file is known to hold, as this program writes it; nothing
    // when unknown.
    std::optional<QByteArray> disk_message;
    std::optional<QByteArray> disk_settings;
    // The message the editor and the file last agreed on.
    QByteArray saved_message;
    // The editor's text is `text` as read from the file, and agreed on.
    void TakeMessage(const QString &text, const QByteArray &as_written);

    QFileSystemWatcher *watcher = nullptr;
    QTimer still_timer;
    bool asking = false;
    SaveSchedule schedule;
    QTimer save_timer;
    std::unique_ptr<BackgroundSaver> saver;
    std::unique_ptr<EndSignals> end_signals;
    std::unique_ptr<PlacedWindow> root_place;
    std::unique_ptr<PlacedWindow> cw_place;
    QTimer screens_timer;
};

// The editor's content with one line feed after its last line; line breaks
// as single line feeds, every other character as typed.
QString EditorFullText(const QPlainTextEdit *editor);
