// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zozediz_udediz.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

#include "configuration/announcement.h"
#include "configuration/apply_note.h"
#include "configuration/change_bar.h"
#include "keeping/followed_list.h"
#include "keeping/openkj_list.h"
#include "keeping/pikaraoke_list.h"
#include "configuration/frame_switch.h"
#include "configuration/list_line.h"
#include "configuration/message_boxes.h"
#include "app/placed_window.h"
#include "configuration/save_notice.h"
#include "configuration/strip_controls.h"
#include "configuration/tab_order.h"
#include "configuration/window_roles.h"
#include "platform/platform_windows.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"

namespace {

// A file there is, but that the start does not read: the host learns why.
void ReportUnread(const QString &file, const QString &why)
{
    if (!why.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Not reading \"%1\": %2").arg(ShownPath(file), why)));
}

// The message file the start did not read, said where a failed save is, so
// that the host knows at once why the list is not there.
QString UnreadNotice(const QString &why)
{
    return QStringLiteral("Not read: %1 (%2). The editor shows the welcome lines instead.")
        .arg(why, ShownPath(message_file_name));
}

// The longest the start waits for the ticker's first frame before it builds
// the configuration window: a window manager that never maps it holds up
// nothing.
constexpr std::chrono::milliseconds first_frame_wait(1000);

// Runs the events until `window` is on screen and painted (its expose is
// painted as it is handled), or `most` has passed. Nothing from outside the
// display is taken meanwhile, a second start's call or an end request: they
// find the windows whole afterwards.
void WaitUntilExposed(QWidget *window, std::chrono::milliseconds most)
{
    QWindow *handle = window->windowHandle();
    const QDeadlineTimer deadline(most);
    QTimer wake;  // the wait's end wakes the loop
    wake.setSingleShot(true);
    wake.start(most);
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                        | QEventLoop::WaitForMoreEvents);
}

}  // namespace

ZozedizUdediz::ZozedizUdediz(int scroll_step, const QString &notice)
{
    // Window managers frame and shift new windows within a few milliseconds;
    // a quarter of a second of stillness is theirs to finish.
    StartUp(scroll_step, std::chrono::milliseconds(250), true, notice);
    // The run ends when root is gone. quit() would first ask every window to
    // close, and the ticker refuses; exit() does not ask.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(root, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    ends->EndOnRequest();
    // Closed by another program, which leaves no way to end the run from the
    // screen: ended as the system ends it, without a box.
    TheWindows().WatchForDestruction(root, [this] { ends->EndWithoutBox(); });
    exit_status = QApplication::exec();
}

ZozedizUdediz::ZozedizUdediz(int scroll_step, StartOnly, const QString &notice)
{
    StartUp(scroll_step, std::chrono::milliseconds(0), false, notice);
}

ZozedizUdediz::~ZozedizUdediz()
{
    delete root;
}

void ZozedizUdediz::StartUp(int scroll_step, std::chrono::milliseconds settle, bool ticker_first,
                            const QString &notice)
{
    QString why;
    const TickerSettings settings = LoadSettings(settings_file_name, &why);
    ReportUnread(settings_file_name, why);
    tf = settings.tf;
    list_file = settings.list_file;
    list_openkj = settings.list_openkj;
    list_pikaraoke = settings.list_pikaraoke;
    list_singers = settings.list_singers;

    ShowWindowsAsWindows();
    root = new ConfigWindow([this] { OnClosing(); });
    root->setWindowTitle(QLatin1String(config_window_title));
    root->setFixedSize(550, 350);

    // Placed before its native window is made, which showing the ticker
    // does (the ticker belongs to it): a place given then is where its frame
    // begins, as the file means it; a move once it is made places its inside.
    // Where the ticker leaves it clear is judged once the window is built.
    const QRect config_stored(settings.x, settings.y, 550, 350);
    const auto wanted_place = [](const QRect &stored) {
        return PlaceOnScreens(stored, ScreenRects(), PrimaryArea(), Rescue::Centre);
    };
    root->move(wanted_place(config_stored).topLeft());

    // The ticker first: the audience's strip is what the start is for, and
    // the configuration window's build can wait for its first frame. It is
    // shown as a strip, whatever the file says: a ticker over the whole
    // screen, above everything, would take every click. The file keeps its
    // size until the host resizes the ticker, as it keeps a place that no
    // screen shows tonight.
    const QRect ticker_stored(settings.tx, settings.ty, settings.tw, settings.th);
    const auto strip = [](const QRect &stored) { return PlaceStrip(stored, ScreenRects(), PrimaryArea()); };
    const QRect ticker_shown = strip(ticker_stored);
    ticker_framed = TickerFramed(settings.tf);
    if (TheWindows().OwnedWindowsHideWithOwner()) {
        // There the ticker has no parent, so that it stays up when the
        // configuration window is minimised, as it does elsewhere, and it
        // goes when that window goes.
        cw = new TickerWindow(nullptr, ticker_shown, ticker_framed, scroll_step);
        QObject::connect(root, &QObject::destroyed, cw, [ticker = cw.data()] { delete ticker; });
    } else {
        cw = new TickerWindow(root, ticker_shown, ticker_framed, scroll_step);
    }
    cw_place = std::make_unique<PlacedWindow>(cw, ticker_stored, strip, settle);
    // No larger by hand either, on whichever screen it comes to.
    const auto keep_a_strip = [this] { cw->setMaximumSize(StripBound(cw->geometry(), ScreenRects(), PrimaryArea())); };
    keep_a_strip();
    cw->BackgroundTask();
    cw->show();
    // Queued: after the screens' watch has taken the change for the window
    // manager's, so that the file keeps the host's size.
    QObject::connect(cw->windowHandle(), &QWindow::screenChanged, cw, keep_a_strip, Qt::QueuedConnection);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, cw, keep_a_strip, Qt::QueuedConnection);
    QObject::connect(qApp, &QGuiApplication::screenAdded, cw, keep_a_strip, Qt::QueuedConnection);
    if (ticker_first)
        WaitUntilExposed(cw, first_frame_wait);

    top_frame = new QWidget(root);
    bottom_frame = new QWidget(root);
    auto *frames = new QVBoxLayout(root);
    change_bar = new ChangeBar(root, [this] { files->TakeFileText(); }, [this] { files->KeepEditorText(); });
    change_bar->hide();
    frames->addWidget(change_bar, 0);
    recovery_bar = new ChangeBar(
        root,
        {QStringLiteral("Typing was kept from a run that ended before it could be saved to Ticker.txt."),
         QStringLiteral("Take the kept typing"), QStringLiteral("Discard it")},
        [this] {
            recovery_bar->hide();
            ReplaceEditorText(te, earlier_typing);
            Apply();
            files->DropEarlierTyping();
        },
        [this] {
            recovery_bar->hide();
            files->DropEarlierTyping();
        });
    recovery_bar->hide();
    frames->addWidget(recovery_bar, 0);
    save_notice = new SaveNotice(root);
    frames->addWidget(save_notice, 0);
    start_notice = new SaveNotice(root);
    frames->addWidget(start_notice, 0);
    start_notice->Say(notice);
    // The editor gives way, never the button row: 20 lines do not fit in 350 px.
    frames->addWidget(top_frame, 1);
    list_line = new ListLine(root, [this](const QString &path) { FollowList(path); },
                             [this] { FollowList({}); });
    list_line->OfferRotations([this](RotationKind kind, const QString &where) { FollowRotation(kind, where); });
    frames->addWidget(list_line, 0);
    frames->addWidget(bottom_frame, 0);

    te = new QPlainTextEdit(top_frame);
    te->setAccessibleName(QStringLiteral("Message for the ticker"));
    te->setAccessibleDescription(QStringLiteral("The welcome text and the list of singers, saved in Ticker.txt "
                                                "as you type; Apply puts it on the ticker"));
    sb = new QScrollBar(Qt::Vertical, top_frame);
    sb->setAccessibleName(QStringLiteral("Scrolls the message up and down"));
    te->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scrolls the message left and right"));
    // The editor's own scroll bar slot links both ways: dragging scrolls the
    // text, scrolling the text moves the bar.
    te->setVerticalScrollBar(sb);
    te->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *editor_row = new QHBoxLayout(top_frame);
    editor_row->setContentsMargins(0, 0, 0, 0);
    editor_row->addWidget(te);

    const std::optional<QString> loaded = LoadMessage(message_file_name, &why);
    SetEditorText(te, loaded.value_or(WelcomeLines()));
    ReportUnread(message_file_name, why);
    const QString unread_why = why;

    setup_button = new QPushButton(QStringLiteral("&Setup"), bottom_frame);
    apply_button = new QPushButton(QStringLiteral("&Apply"), bottom_frame);
    QObject::connect(setup_button, &QPushButton::clicked, [this] { Setup(); });
    QObject::connect(apply_button, &QPushButton::clicked, [this] { Apply(); });
    setup_button->setAccessibleDescription(
        QStringLiteral("Turns the ticker's frame off or on from the next start"));
    apply_button->setAccessibleDescription(QStringLiteral(
        "Puts the editor's text on the ticker once the text now scrolling has left it; Ctrl+Return does the "
        "same from anywhere in the window"));
    // The keyboard's way round: Tab leaves the editor (a tab character would
    // not show on the ticker anyway), Return presses the focused button, and
    // Ctrl+Return applies from anywhere.
    te->setTabChangesFocus(true);
    for (QPushButton *button : {setup_button, apply_button})
        button->setAutoDefault(true);
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
        QObject::connect(new QShortcut(keys, root), &QShortcut::activated, [this] { Apply(); });
    // What they change reaches the ticker as ever: it shows once the strip
    // moves again.
    strip_controls = std::make_unique<StripControls>(
        bottom_frame, root,
        [this](bool paused) {
            cw->SetPaused(paused);
            apply_note->Hold(strip_controls->State());
        },
        [this](bool hidden) {
            // Off the screen it has no frame to measure: Setup takes this one.
            if (hidden)
                ticker_frame = TheWindows().FrameExtents(ticker_framed ? static_cast<QWidget *>(cw) : root.data());
            cw->SetHidden(hidden);
            apply_note->Hold(strip_controls->State());
        });
    auto *button_row = new QHBoxLayout(bottom_frame);
    button_row->setContentsMargins(0, 0, 0, 0);
    button_row->addWidget(setup_button);
    button_row->addWidget(strip_controls->pause_button);
    button_row->addWidget(strip_controls->hide_button);
    button_row->addStretch(1);
    apply_note = new ApplyNote(bottom_frame);
    button_row->addWidget(apply_note);
    button_row->addWidget(apply_button);
    TabTopToBottom(root);

    // Each window where the file says, unless no screen would show it; the
    // configuration window clear of the ticker where the ticker, which stays
    // above it, would hide its title bar or its buttons. Judged by the frames
    // the window manager gives, once they are there: until then the ticker
    // counts as bare, a move allows for its frame, and the place is judged
    // again once the windows have settled.
    root->layout()->activate();
    const auto ticker_reach = [this](bool allowed) {
        const QRect ticker = cw_place->Target();
        const QMargins frame = TheWindows().FrameExtents(cw);
        const QRect bare(ticker.topLeft(), ticker.size().grownBy(frame));
        return allowed && ticker_framed && frame.isNull() ? bare + frame_allowance : bare;
    };
    const auto config_place = [=, this](const QRect &stored) {
        return ClearOfTicker(wanted_place(stored), TheWindows().FrameExtents(root), bottom_frame->geometry(),
                             ticker_reach(false), ticker_reach(true), ScreenRects());
    };
    root_place = std::make_unique<PlacedWindow>(root, config_stored, config_place, settle);
    for (PlacedWindow *placed : {root_place.get(), cw_place.get()})
        placed->OnSettled([=, this] {
            root_place->FollowScreens([=, this](const QRect &asked, const QRect &stored) {
                return StaysWhereMoved(asked, wanted_place(stored), TheWindows().FrameExtents(root),
                                       bottom_frame->geometry(), ticker_reach(false));
            });
        });
    if (const QPoint place = root_place->Target().topLeft(); place != root->pos()) {
        root->move(place);
        // Made already (showing the ticker made it), a move places the
        // inside; the place is meant for the frame, as a move before it was
        // made takes it.
        if (root->testAttribute(Qt::WA_WState_Created))
            root->windowHandle()->setFramePosition(place);
    }
    cw->OnWrap([this] { apply_note->Shown(); });
    Apply();
    root->show();
    if (settle.count() == 0) {
        root_place->SettleNow();
        cw_place->SettleNow();
    }
    te->setFocus();

    // The message's way to the disk and back: the editor's text goes to the
    // files, a text another program wrote comes back into the editor, and
    // from there to the ticker as after Apply.
    // The list another program writes: after the message on the ticker,
    // never in the editor, never written.
    list = new FollowedList(root, [this] { ListChanged(); });
    const auto refused = ListLine::Refusal(list_file);
    list->Follow(refused ? QString() : list_file);
    if (refused)
        list_line->Refuse(*refused);
    if (!list_openkj.isEmpty())
        StartRotation(RotationKind::OpenKj, list_openkj);
    else if (!list_pikaraoke.isEmpty())
        StartRotation(RotationKind::PiKaraoke, list_pikaraoke);
    files = new KeptFiles(root, {[this] { return EditorFullText(te); }, [this] { return CurrentSettings(); },
                                 [this](const QString &text) {
                                     ReplaceEditorText(te, text);
                                     Apply();
                                 },
                                 [this](bool open) { open ? Announce(change_bar) : change_bar->hide(); },
                                 [this](const QString &reason) { SayNotSaved(reason); },
                                 loaded.value_or(QString())});
    if (const auto earlier = files->EarlierTyping()) {
        earlier_typing = *earlier;
        Announce(recovery_bar);
    }
    QObject::connect(te, &QPlainTextEdit::textChanged, files, &KeptFiles::Changed);
    if (!unread_why.isEmpty()) {
        unread_message = true;
        save_notice->Say(UnreadNotice(unread_why));
    }
    root_place->OnHostChange([this] { files->Changed(); });
    cw_place->OnHostChange([this] { files->Changed(); });
    screens = std::make_unique<ScreensWatch>(std::vector{root_place.get(), cw_place.get()});
    // The display itself gone: nothing can be shown or asked any more.
    ends = new Ends(files);
    TheWindows().OnDisplayLost(files, [this] { ends->EndWithoutDisplay(); });
}

void ZozedizUdediz::Setup()
{
    // The frame the running ticker has; a bare one gets the frame this window
    // manager gives the configuration window.
    if (!cw->Hidden())
        ticker_frame = TheWindows().FrameExtents(ticker_framed ? static_cast<QWidget *>(cw) : root.data());
    QString text;
    if (tf == QStringLiteral("ON")) {
        tf = QStringLiteral("OFF");
        text = QStringLiteral("Ticker frame turned\nOFF restart program.");
    } else {
        tf = QStringLiteral("ON");
        text = QStringLiteral("Ticker frame turned ON\nrestart program,then\ndrag and resize ticker.");
    }
    // The new choice, also for an end without a display while the box is up.
    files->Changed();
    Ask(root, {QMessageBox::Information, QStringLiteral("Setup"), text});
}

void ZozedizUdediz::Apply()
{
    cw->SetPending(TickerEntries(EditorFullText(te)));
    // The start's own Apply follows the banner, which says enough.
    if (files) {
        apply_note->Applied(cw->TimeToPending());
        files->Changed();
    }
}

void ZozedizUdediz::FollowList(const QString &path)
{
    // Shown twice in every pass, and its own saves taken for the list's.
    if (const auto refused = ListLine::Refusal(path)) {
        list_line->Refuse(*refused);
        return;
    }
    StartRotation(RotationKind::OpenKj, {});
    list_file = path;
    list->Follow(path);
    files->Changed();
}

void ZozedizUdediz::FollowRotation(RotationKind kind, const QString &where)
{
    // The rotation first: the list's going is then a change of list, not its
    // removal.
    StartRotation(kind, where);
    list_file.clear();
    list->Follow({});
    files->Changed();
}

void ZozedizUdediz::StartRotation(RotationKind kind, QString where)
{
    // By value: `where` may be list_openkj itself, cleared here.
    delete rotation.data();
    list_openkj.clear();
    list_pikaraoke.clear();
    if (where.isEmpty())
        return;
    const auto changed = [this] { ListChanged(); };
    if (kind == RotationKind::OpenKj) {
        list_openkj = where;
        rotation = new OpenKjList(root, changed);
    } else {
        list_pikaraoke = where;
        rotation = new PiKaraokeList(root, changed);
    }
    rotation->Follow(where, list_singers);
}

void ZozedizUdediz::ListChanged()
{
    if (rotation)
        list_line->Show(*rotation);
    else
        list_line->Show(*list);
    const QStringList &entries = rotation ? rotation->Entries() : list->Entries();
    if (entries == list_on_ticker)
        return;
    list_on_ticker = entries;
    const auto wait = cw->SetList(list_on_ticker);
    // The start's list comes with the banner's pass, which says enough.
    if (!files)
        return;
    if (!rotation && list->Now() == FollowedList::State::NotFollowed)
        apply_note->ListRemoved(wait);
    else
        apply_note->ListChanged(wait);
}

void ZozedizUdediz::OnClosing()
{
    if (!ends->BeforeClose(root))
        return;
    if (!SavedOrGivenUp(files->SaveMessageAtClose(), QStringLiteral("message"),
                        message_file_name))
        return;
    if (!SavedOrGivenUp(SaveSettings(CurrentSettings()), QStringLiteral("settings"), settings_file_name))
        return;
    root->deleteLater();
}

void ZozedizUdediz::SayNotSaved(const QString &reason)
{
    // Once the saves work, the start's reason for the missing list still
    // holds while the file is one the program does not read.
    if (reason.isEmpty() && unread_message) {
        if (const auto why = NotAFileOfOurs(message_file_name)) {
            save_notice->Say(UnreadNotice(*why));
            return;
        }
        unread_message = false;
    }
    save_notice->Say(reason);
}

TickerSettings ZozedizUdediz::CurrentSettings() const
{
    // The host's places, not the frames': see WindowPlace.
    const QRect config = root_place->Current();
    const QRect ticker = cw_place->Current();
    // Switched by Setup: stored so that the inside stays where it is now.
    const QPoint next =
        PlaceForNextFrame(ticker.topLeft(), ticker_frame, ticker_framed, TickerFramed(tf));
    return {config.x(), config.y(), next.x(),   next.y(),       ticker.width(), ticker.height(),
            tf,         list_file,  list_openkj, list_pikaraoke, list_singers};
}

bool ZozedizUdediz::SavedOrGivenUp(const std::optional<QString> &error, const QString &what,
                                   const QString &file)
{
    if (!error)
        return true;
    // Nothing is lost while the program keeps running: the host can free the
    // file and close again, or knowingly give the change up.
    const QString text = QStringLiteral("The %1 could not be saved to \"%2\":\n%3\n\n"
                                        "Close without saving?")
                             .arg(what, ShownPath(file), *error);
    return Ask(root, {QMessageBox::Warning, QStringLiteral("Save failed"), text,
                      QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel})
        == QMessageBox::Discard;
}
