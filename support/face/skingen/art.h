#pragma once
// Drawing of the skin pictures and the library's own resource pictures. Everything the
// desk shows of its look is painted here, from one palette, so the windows stay coherent.

#include <QByteArray>
#include <QImage>

namespace art {

// The skin picture for a skin key; a null image for a key this skin does not know.
QImage SkinPicture(const QByteArray& key);

// Resource pictures, by upper-case resource name.
QImage JpgResource(const QByteArray& name);
QImage PngResource(const QByteArray& name);
// The application icon at one size.
QImage IconImage(const QByteArray& name, int size);

}  // namespace art
