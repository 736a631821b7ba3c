#include "app/zozediz_udediz.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/message_boxes.h"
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

ZozedizUdediz::ZozedizUdediz(int scroll_step)
{
    StartUp(scroll_step);
    // The run ends when root is gone. quit() would first ask every window to
    // close, and the ticker refuses; exit() does not ask.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(root, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

ZozedizUdediz::ZozedizUdediz(int scroll_step, StartOnly)
{
    StartUp(scroll_step);
}

ZozedizUdediz::~ZozedizUdediz()
{
    delete root;
}

void ZozedizUdediz::StartUp(int scroll_step)
{
    const TickerSettings settings = LoadSettings();
    tf = settings.tf;

    root = new ConfigWindow([this] { OnClosing(); });
    root->setWindowTitle(QStringLiteral("Video Ticker Configuration"));
    root->setFixedSize(550, 350);
    root->move(settings.x, settings.y);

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

    cw = new TickerWindow(root, QRect(settings.tx, settings.ty, settings.tw, settings.th),
                          settings.tf != QStringLiteral("OFF"), scroll_step);

    Apply();
    cw->BackgroundTask();

    root->show();
    cw->show();
    te->setFocus();
}

void ZozedizUdediz::Setup()
{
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
}

void ZozedizUdediz::OnClosing()
{
    if (!SavedOrGivenUp(SaveMessage(TrimTrailingNewlines(EditorFullText(te))), QStringLiteral("message"),
                        message_file_name))
        return;
    if (!SavedOrGivenUp(SaveSettings(CurrentSettings()), QStringLiteral("settings"), settings_file_name))
        return;
    root->deleteLater();
}

TickerSettings ZozedizUdediz::CurrentSettings() const
{
    // Read the way they were applied at start-up (move and resize), so a
    // restart puts both windows back exactly where they were.
    return {root->x(), root->y(), cw->x(), cw->y(), cw->width(), cw->height(), tf};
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
