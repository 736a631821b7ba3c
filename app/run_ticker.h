#pragma once

// The whole program as both entry points run it; returns its exit status.
int RunTicker(int argc, char *argv[], int scroll_step);
