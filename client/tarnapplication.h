#pragma once
// The main program's application object: an exception that leaves an event handler of the
// user-interface thread is written to Log/Error.Log and nothing is shown; a stop exception
// is reported or ends the program. A terminate or a fatal Qt message is logged there too
// before the process ends.

#include <QApplication>

#include <exception>
#include <functional>

class TTarnApplication : public QApplication {
    Q_OBJECT
public:
    TTarnApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

struct TStopHandling {
    std::function<void(const QString& text)> Show;  // the stop's text for the operator
    std::function<void(int code)> End;              // ends the process
};
// The handler's rules for one exception that reached the top of an event handler.
void HandleUnhandledException(std::exception_ptr error, const TStopHandling& how);
TStopHandling& StopHandling();

// std::set_terminate and the Qt message handler write the last words into Error.Log, and a
// fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) one line with its number and the
// return addresses before the signal is raised again with the default action.
void InstallErrorLogHooks();
// The signal part alone, writing to the Error.Log of the program folder as it is now.
void InstallFatalSignalLog();
