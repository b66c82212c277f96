#pragma once
// Skin pictures fetched by dotted key from the skin library, and the drawing routines every
// skinned window uses. Pictures belong to the skin library: draw them, keep them, never free.

#include <QRect>
#include <QString>

class QImage;
class QLabel;
class QPainter;

// Code and text of the calling thread's last system error ("2:No such file or directory").
void GetLastErrorText(QString& text);

// Opens FileName ("face.dll") from the folder of the running program, also when the caller is
// a plug-in living elsewhere; raises KwError "[face.dll]文件不存在!" or "[face.dll]" + reason.
void* LoadModuleFromExeDir(const QString& fileName);

// The skin library of the program folder, bound on first use and kept; raises as
// LoadModuleFromExeDir does.
void* SkinLibrary();

// The skin picture of Key, nullptr for a key the skin does not hold or a library without
// "LoadSkinPng". Errors of the library come back as KwError "加载资源[Key]失败，请检查face.dll文件是否正确!..."
QImage* GetSkinGraphic(const char* key);

void DrawSkinImage(const char* key, int x, int y, QPainter* canvas);
void DrawSkinImageCentered(const char* key, QPainter* canvas, const QRect& rect);
void DrawSkinImageTiled(const char* key, QPainter* canvas, const QRect& rect);
void StretchDrawSkinImage(const char* key, QPainter* canvas, const QRect& rect);

void DrawGraphicCentered(const QImage* graphic, QPainter* canvas, const QRect& rect);
void DrawGraphicTiled(const QImage* graphic, QPainter* canvas, const QRect& rect);
void DrawGraphicHorzTiled(const QImage* graphic, QPainter* canvas, const QRect& rect);
// Stretches a picture over rect; nothing for a missing one.
void StretchDrawGraphic(const QImage* graphic, QPainter* canvas, const QRect& rect);

// The label shows its own copy of the picture, independent of the skin library's object.
void AssignPngToImage(QLabel* image, const QImage* graphic);
