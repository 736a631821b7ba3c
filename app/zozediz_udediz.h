#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "store/ticker_settings.h"

class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TickerWindow;

// The configuration window. Its close button asks the application first.
class ConfigWindow : public QWidget {
public:
    explicit ConfigWindow(std::function<void()> close_handler) : on_close(std::move(close_handler)) {}

protected:
    void closeEvent(QCloseEvent *event) override;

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
    void StartUp(int scroll_step);
    // Positions and sizes as the windows have them now, with the flag.
    TickerSettings CurrentSettings() const;
    // True when a save succeeded, or failed (`error`) and the host chose to
    // close without it.
    bool SavedOrGivenUp(const std::optional<QString> &error, const QString &what, const QString &file);
};

// The editor's content with one line feed after its last line; line breaks
// as single line feeds, every other character as typed.
QString EditorFullText(const QPlainTextEdit *editor);
