#include "app/run_ticker.h"

#include <QApplication>
#include <QDir>

#include "app/single_instance.h"
#include "app/zozediz_udediz.h"

int RunTicker(int argc, char *argv[], int scroll_step)
{
    // The program takes no arguments; Qt is given none to interpret either.
    (void)argc;
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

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
