#pragma once
// Exports bound by name. Everything else in a deliverable is hidden.
//
// Convention for every export of the system: text parameters are zero-terminated UTF-16
// (const char16_t*); an error-text out-parameter is a caller-owned buffer plus its size in
// char16_t units, always zero-terminated and cut to fit.
// An export whose contract says it raises an error throws std::runtime_error carrying the
// UTF-8 text (std types are shared by every module through libstdc++; our own types are
// hidden per module). The binding on the caller's side catches std::exception and raises
// KwError with that text; nothing else crosses a module boundary.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <exception>
#include <stdexcept>

#define TARN_EXPORT extern "C" __attribute__((visibility("default")))

inline QString FromExportText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Copies text into a caller-owned buffer of size units, cutting it to fit.
inline void ToExportText(const QString& text, char16_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    const int n = qMin<int>(text.size(), size - 1);
    for (int i = 0; i < n; ++i)
        buffer[i] = text.at(i).unicode();
    buffer[n] = 0;
}

// Every plug-in's one install step, exported under this name: it wires what the plug-in's
// windows need of each other (hooks, factories) once, however often it is called. The shell runs
// it whenever it hands a plug-in out; a fixture that loads a plug-in by itself runs it too.
inline constexpr char kPluginInstall[] = "InstallPlugin";
using TPluginInstall = void (*)();

// How a menu opener's failure reaches the shell: as its error text, or, where the opener's
// contract says so, raised (a std::runtime_error carrying the text).
enum class TOpenFailure { Text, Raise };

// The one form of a menu opener: its window as make() builds it; a failure goes back as
// Failure says (Unknown for one that carries no text), never as a type of this module.
template <typename Make>
void* OpenExportWindow(char16_t* errorText, int errorSize, Make make, TOpenFailure Failure = TOpenFailure::Text,
                       const char16_t* Unknown = u"窗口打开失败")
{
    ToExportText(QString(), errorText, errorSize);
    QByteArray why;
    try {
        return make();
    } catch (const std::exception& e) {
        why = QByteArray(e.what());
    } catch (...) {
        // Nothing of a foreign type may cross the module boundary.
        why = QString::fromUtf16(Unknown).toUtf8();
    }
    if (Failure == TOpenFailure::Raise)
        throw std::runtime_error(why.toStdString());
    ToExportText(QString::fromUtf8(why), errorText, errorSize);
    return nullptr;
}
