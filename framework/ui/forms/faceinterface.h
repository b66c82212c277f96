#pragma once
// Resources stored in the skin library file itself: the window icon and PNG pictures.
// The library is bound by file name beside the running program, on every call.

#include <QIcon>
#include <QString>

class QImage;

void GetSystemErrorText(QString& text);
void* LoadLibraryFromAppDir(const QString& fileName);

// A missing or unloadable library raises as LoadModuleFromExeDir does ("[face.dll]文件不存在!").
// The 16 x 16 icon resource Prefix + Name; a null icon when there is none.
// Errors: KwError "加载图标[Prefix+Name]失败，请检查face.dll文件是否正确!" + reason.
QIcon LoadFaceIcon(const QString& prefix, const QString& name);
// Loads the PNG resource Name into picture; errors: "加载资源文件Name失败,请检查face.dll文件是否正确!" + reason.
void LoadFacePng(QImage& picture, const QString& name);
