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

#include <QString>

#include <cstddef>
#include <exception>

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

// A menu opener's window as make() builds it; a failure goes back as the opener's error text.
template <typename Make>
void* OpenExportWindow(char16_t* errorText, int errorSize, Make make)
{
    ToExportText(QString(), errorText, errorSize);
    try {
        return make();
    } catch (const std::exception& e) {
        ToExportText(QString::fromUtf8(e.what()), errorText, errorSize);
        return nullptr;
    }
}
