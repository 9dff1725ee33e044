// The lobby program's entry: the one application object.
#include "MyVeskGameApp.h"

CMyVeskGameApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    return theApp.WinMainEntry(instance, commandLine, showCommand);
}
