/*
 * Builds the application object on main's stack, then exits with status 0.
 */
#include "app/App.h"

int main(int argc, char **argv) {
    App app(argc, argv);
    return 0;
}
