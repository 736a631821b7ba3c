#include "app/run_ticker.h"

int main(int argc, char *argv[])
{
    return RunTicker(argc, argv, /*scroll_step=*/2);
}
