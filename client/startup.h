#pragma once
// The start of the main program: a waiting update goes to the updater, otherwise the login.

// The one date and time text of the shell's own output.
inline constexpr char kShellDateFormat[] = "yyyy-MM-dd";
inline constexpr char kShellTimeFormat[] = "HH:mm:ss";

// The whole run of the desk inside an existing application object, as main() runs it: the
// error-log hooks, the login (or the updater), the main window and its event loop. The exit
// code when it returns; most ways out end the process at once.
int TarnClientMain();

// 2 when a waiting update was handed to the updater, else the login window's modal result.
int ShowLoginOrInstall();

// Until the main window exists, a successful login is reported in the shell log and on
// standard output (never the password), and the program ends.
void ReportLogin();
