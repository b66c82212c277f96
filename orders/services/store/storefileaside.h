#pragma once
// The stores' local files are caches of the back office: one that does not open, holds other
// fields or records that are not whole is set aside for a look and made afresh, so the store
// loads from the back office again instead of failing on every run of the day.

#include <QString>

#include <functional>

class TKwMemDBF;

namespace orders {

// Opens path into table. When it will not open, fits() says no or its records are not whole,
// the file goes aside as <path>.bad[.n], create() makes a new one, which is opened (errors
// raise as Open's), and the shell log says so. Returns the name set aside (empty: none).
QString OpenOrSetAsideStoreFile(TKwMemDBF& table, const QString& path, const std::function<bool()>& fits,
                                const std::function<void()>& create);

}  // namespace orders
