#include <QApplication>

#include "app/zozediz_udediz.h"

int main(int argc, char *argv[])
{
    // The program takes no arguments; Qt is given none to interpret either.
    (void)argc;
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    ZozedizUdediz gui(/*scroll_step=*/1);
    return 0;
}
