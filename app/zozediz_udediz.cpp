#include "app/zozediz_udediz.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "app/end_signals.h"
#include "app/follow_rule.h"
#include "app/message_boxes.h"
#include "app/placed_window.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"

void ConfigWindow::closeEvent(QCloseEvent *event)
{
    // The application decides whether and when the window goes.
    event->ignore();
    on_close();
}

namespace {

// The message file's bytes for an editor whose full text is `full_text`.
QByteArray AsWritten(const QString &full_text)
{
    return EncodeMessage(TrimTrailingNewlines(full_text));
}

void Complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Could not save \"%1\": %2").arg(file, reason)));
}

}  // namespace

void ConfigWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != minimumSize() && minimumSize() == maximumSize())
        QTimer::singleShot(0, this, [this] { resize(minimumSize()); });
}

void ConfigWindow::ComeForward()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

ZozedizUdediz::ZozedizUdediz(int scroll_step)
{
    // Window managers frame and shift new windows within a few milliseconds;
    // a quarter of a second of stillness is theirs to finish.
    StartUp(scroll_step, std::chrono::milliseconds(250));
    // The run ends when root is gone. quit() would first ask every window to
    // close, and the ticker refuses; exit() does not ask.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(root, &QObject::destroyed, qApp, [this] { QCoreApplication::exit(exit_status); });
    end_signals = std::make_unique<EndSignals>([this] { EndWithoutBox(); });
    // The end of the desktop session, and on Windows shutdown and logoff.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, root, [this](QSessionManager &) {
        saver->Wait();
        SaveBothQuietly();
    });
    QApplication::exec();
}

ZozedizUdediz::ZozedizUdediz(int scroll_step, StartOnly)
{
    StartUp(scroll_step, std::chrono::milliseconds(0));
}

ZozedizUdediz::~ZozedizUdediz()
{
    delete root;
}

void ZozedizUdediz::StartUp(int scroll_step, std::chrono::milliseconds settle)
{
    const TickerSettings settings = LoadSettings();
    tf = settings.tf;

    root = new ConfigWindow([this] { OnClosing(); });
    root->setWindowTitle(QStringLiteral("Video Ticker Configuration"));
    root->setFixedSize(550, 350);
    // Each window where the file says, unless no screen would show it.
    root_place = std::make_unique<PlacedWindow>(root, QRect(settings.x, settings.y, 550, 350), Rescue::Centre,
                                                settle);
    root->move(root_place->Target().topLeft());

    top_frame = new QWidget(root);
    bottom_frame = new QWidget(root);
    auto *frames = new QVBoxLayout(root);
    // The editor gives way, never the button row: 20 lines do not fit in 350 px.
    frames->addWidget(top_frame, 1);
    frames->addWidget(bottom_frame, 0);

    te = new QPlainTextEdit(top_frame);
    sb = new QScrollBar(Qt::Vertical, top_frame);
    // The editor's own scroll bar slot links both ways: dragging scrolls the
    // text, scrolling the text moves the bar.
    te->setVerticalScrollBar(sb);
    te->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *editor_row = new QHBoxLayout(top_frame);
    editor_row->setContentsMargins(0, 0, 0, 0);
    editor_row->addWidget(te);

    te->setPlainText(LoadMessage().value_or(WelcomeLines()));

    setup_button = new QPushButton(QStringLiteral("Setup"), bottom_frame);
    apply_button = new QPushButton(QStringLiteral("Apply"), bottom_frame);
    QObject::connect(setup_button, &QPushButton::clicked, [this] { Setup(); });
    QObject::connect(apply_button, &QPushButton::clicked, [this] { Apply(); });
    auto *button_row = new QHBoxLayout(bottom_frame);
    button_row->setContentsMargins(0, 0, 0, 0);
    button_row->addWidget(setup_button);
    button_row->addStretch(1);
    button_row->addWidget(apply_button);

    const QRect ticker_stored(settings.tx, settings.ty, settings.tw, settings.th);
    cw = new TickerWindow(root, ticker_stored, settings.tf != QStringLiteral("OFF"), scroll_step);
    cw_place = std::make_unique<PlacedWindow>(cw, ticker_stored, Rescue::TopLeft, settle);
    cw->move(cw_place->Target().topLeft());

    Apply();
    cw->BackgroundTask();

    root->show();
    cw->show();
    if (settle.count() == 0) {
        root_place->SettleNow();
        cw_place->SettleNow();
    }
    te->setFocus();
    WatchForChanges();
    WatchScreens();
}

void ZozedizUdediz::WatchScreens()
{
    // A projector unplugged or plugged back: several changes come at once.
    screens_timer.setSingleShot(true);
    screens_timer.setInterval(100);
    QObject::connect(&screens_timer, &QTimer::timeout, root, [this] { FollowScreens(); });
    const auto changing = [this] {
        root_place->ScreensChanging();
        cw_place->ScreensChanging();
        screens_timer.start();
    };
    const auto watch = [this, changing](QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, root, changing);
        QObject::connect(screen, &QScreen::availableGeometryChanged, root, changing);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, root, [watch, changing](QScreen *screen) {
        watch(screen);
        changing();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, root, changing);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, root, changing);
}

void ZozedizUdediz::FollowScreens()
{
    root_place->FollowScreens();
    cw_place->FollowScreens();
}

void ZozedizUdediz::WatchForChanges()
{
    // What the start-up shows is what the files hold; only what changes
    // from here on is saved.
    disk_message = saved_message = MessageBytes();
    disk_settings = SettingsBytes();
    saver = std::make_unique<BackgroundSaver>();
    save_timer.setSingleShot(true);
    QObject::connect(&save_timer, &QTimer::timeout, root, [this] { AutoSave(); });
    QObject::connect(te, &QPlainTextEdit::textChanged, root, [this] { Changed(); });
    root_place->OnHostChange([this] { Changed(); });
    cw_place->OnHostChange([this] { Changed(); });

    // Another program may feed the message file. A rename onto it (the
    // usual atomic save) ends the file's watch, so the folder is watched too.
    watcher = new QFileSystemWatcher(root);
    watcher->addPath(QDir::currentPath());
    if (QFileInfo::exists(message_file_name))
        watcher->addPath(QFileInfo(message_file_name).absoluteFilePath());
    still_timer.setSingleShot(true);
    // A writer half-way through is given time to finish.
    still_timer.setInterval(300);
    QObject::connect(&still_timer, &QTimer::timeout, root, [this] { FollowMessageFile(); });
    const auto on_disk_change = [this] {
        const QString file = QFileInfo(message_file_name).absoluteFilePath();
        if (!watcher->files().contains(file) && QFileInfo::exists(file))
            watcher->addPath(file);
        still_timer.start();
    };
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, root, on_disk_change);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, root, on_disk_change);
}

void ZozedizUdediz::FollowMessageFile()
{
    if (asking)
        return;
    // The program's own saves are known before the file is looked at.
    WaitForSaves();
    MessageOnDisk disk{MessageOnDisk::Missing, {}};
    std::optional<QString> text;
    if (QFileInfo::exists(message_file_name)) {
        text = LoadMessage();
        disk.kind = text ? MessageOnDisk::Read : MessageOnDisk::Unreadable;
        if (text)
            disk.text = AsWritten(*text + u'\n');  // as if the editor held it
    }
    switch (NextFollowStep(disk, saved_message, MessageBytes())) {
    case FollowStep::Nothing:
        return;
    case FollowStep::Forget:
        disk_message.reset();
        return;
    case FollowStep::Take:
        TakeMessage(*text, disk.text);
        return;
    case FollowStep::Ask:
        break;
    }
    asking = true;
    const auto answer = Ask(root, {QMessageBox::Question, QStringLiteral("Ticker.txt changed"),
                                   QStringLiteral("Another program changed \"%1\", and the editor holds "
                                                  "changes that are not saved yet.\n\n"
                                                  "Save keeps the editor's text and saves it over the file.\n"
                                                  "Discard takes the file's text instead.")
                                       .arg(message_file_name),
                                   QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save});
    asking = false;
    // The file may have changed again while the box was open.
    still_timer.start();
    if (answer == QMessageBox::Discard) {
        TakeMessage(*text, disk.text);
        return;
    }
    disk_message = saved_message = disk.text;
    AutoSave();
}

void ZozedizUdediz::TakeMessage(const QString &text, const QByteArray &as_written)
{
    if (MessageBytes() != as_written) {
        // Only the part that differs is replaced: a long list with a line or
        // two changed costs the editor little, and the view stays where it was.
        const QString old = EditorFullText(te).chopped(1);
        const qsizetype shorter = std::min(old.size(), text.size());
        qsizetype head = 0;
        while (head < shorter && old[head] == text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        // Never between the halves of a surrogate pair.
        if (head > 0 && old[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && old[old.size() - tail].isLowSurrogate())
            --tail;
        QTextCursor cursor(te->document());
        cursor.setPosition(int(head));
        cursor.setPosition(int(old.size() - tail), QTextCursor::KeepAnchor);
        cursor.insertText(text.mid(head, text.size() - head - tail));
        Apply();
    }
    disk_message = saved_message = as_written;
}

void ZozedizUdediz::Changed()
{
    const auto now = SaveSchedule::Clock::now();
    schedule.Changed(now);
    save_timer.start(*schedule.DueIn(now));
}

QByteArray ZozedizUdediz::MessageBytes() const
{
    return AsWritten(EditorFullText(te));
}

QByteArray ZozedizUdediz::SettingsBytes() const
{
    return EncodeSettings(CurrentSettings());
}

void ZozedizUdediz::AutoSave()
{
    schedule.Saved();
    std::vector<FileWrite> files;
    if (const QByteArray message = MessageBytes(); message != disk_message)
        files.push_back({message_file_name, message});
    if (const QByteArray settings = SettingsBytes(); settings != disk_settings)
        files.push_back({settings_file_name, settings});
    if (files.empty())
        return;
    saver->Save(std::move(files), [this](const SaveOutcome &outcome) {
        for (const FileWrite &file : outcome.written) {
            if (file.path == message_file_name)
                disk_message = saved_message = file.bytes;
            else
                disk_settings = file.bytes;
        }
        // Tried again at the next change.
        if (outcome.failed_path)
            Complain(*outcome.failed_path, outcome.reason);
    });
}

void ZozedizUdediz::WaitForSaves()
{
    saver->Wait();
    QCoreApplication::sendPostedEvents(saver.get());
}

bool ZozedizUdediz::SaveBothQuietly()
{
    bool ok = true;
    if (const auto error = SaveMessage(TrimTrailingNewlines(EditorFullText(te)))) {
        Complain(message_file_name, *error);
        ok = false;
    }
    if (const auto error = SaveSettings(CurrentSettings())) {
        Complain(settings_file_name, *error);
        ok = false;
    }
    return ok;
}

void ZozedizUdediz::EndWithoutBox()
{
    if (!root)
        return;
    save_timer.stop();
    saver->Wait();
    exit_status = SaveBothQuietly() ? 0 : 1;
    // Ends every event loop, a box's too, so that nothing is deleted under an
    // open box; the windows go with this object.
    QCoreApplication::exit(exit_status);
}

void ZozedizUdediz::Setup()
{
    Changed();
    QString text;
    if (tf == QStringLiteral("ON")) {
        tf = QStringLiteral("OFF");
        text = QStringLiteral("Ticker frame turned\nOFF restart program.");
    } else {
        tf = QStringLiteral("ON");
        text = QStringLiteral("Ticker frame turned ON\nrestart program,then\ndrag and resize ticker.");
    }
    Ask(root, {QMessageBox::Information, QStringLiteral("Setup"), text});
}

void ZozedizUdediz::Apply()
{
    cw->SetPending(StringClean(EditorFullText(te)));
    if (saver)
        Changed();
}

void ZozedizUdediz::OnClosing()
{
    // An outside change not yet looked at is not overwritten unseen.
    if (still_timer.isActive()) {
        still_timer.stop();
        FollowMessageFile();
    }
    // No automatic save may write behind the close's back.
    save_timer.stop();
    saver->Wait();
    if (!SavedOrGivenUp(SaveMessage(TrimTrailingNewlines(EditorFullText(te))), QStringLiteral("message"),
                        message_file_name))
        return;
    if (!SavedOrGivenUp(SaveSettings(CurrentSettings()), QStringLiteral("settings"), settings_file_name))
        return;
    root->deleteLater();
}

TickerSettings ZozedizUdediz::CurrentSettings() const
{
    // The host's places, not the frames': see WindowPlace.
    const QRect config = root_place->Current();
    const QRect ticker = cw_place->Current();
    return {config.x(), config.y(), ticker.x(), ticker.y(), ticker.width(), ticker.height(), tf};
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
                             .arg(what, file, *error);
    return Ask(root, {QMessageBox::Warning, QStringLiteral("Save failed"), text,
                      QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel})
        == QMessageBox::Discard;
}

QString EditorFullText(const QPlainTextEdit *editor)
{
    // toPlainText() would turn non-breaking spaces into plain ones.
    QString text = editor->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text + u'\n';
}
