#pragma once
// The shell's loaders of the skin library's texts, pictures and icons (libface.so from the
// program folder; loading it registers its resources).

#include <QIcon>
#include <QImage>
#include <QString>

// The text of string Id, at most 1024 characters, empty when missing; Default when the
// library cannot be loaded.
void LoadFaceString(int Id, const QString& Default, QString& Text);
// The icon Prefix + Name, 16 x 16; a null icon when missing or the library is absent.
QIcon LoadShellFaceIcon(const QString& Prefix, const QString& Name);
// The PNG resource Name; raises KwError naming the resource when it cannot.
void LoadFacePngObject(QImage& Picture, const QString& Name);
// The JPEG resource Name; a null picture when missing or the library is absent.
QImage LoadFaceJpg(const QString& Name);
