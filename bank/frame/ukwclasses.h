#pragma once
// The frame-class registry: the classes a split form may create from a layout text by name.

#include <QString>
#include <QWidget>

#include <functional>

namespace bank {

using TFrameClassFactory = std::function<QWidget*(QWidget* Owner)>;

// Adds the class unless one of that name (without regard to case) is there; the registry's
// count afterwards. Both outcomes go to the debug log.
int RegisterFrameClass(const QString& ClassName, TFrameClassFactory Factory);
// The factory of the class of that name (without regard to case), or an empty one.
TFrameClassFactory FindFrameClass(const QString& ClassName);
int RegisteredFrameClassCount();

}  // namespace bank
