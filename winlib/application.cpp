/*
 * Runs the instance's start-up and turns any exception that escapes it into a one-line note on
 * standard error and exit status 1.
 */
#include "winlib/application.h"

#include <exception>
#include <string>

#include "winlib/start_note.h"

int Application::Run()
{
    try {
        InitInstance();
    } catch (const std::exception& error) {
        WriteStartNote(std::string("the program ends on an error: ") + error.what());
        return 1;
    } catch (...) {
        WriteStartNote("the program ends on an unknown error");
        return 1;
    }
    return exitStatus_;
}
