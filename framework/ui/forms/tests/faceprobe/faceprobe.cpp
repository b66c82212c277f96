// A stand-in skin library for the forms' tests: every "png." key gets a small flat picture
// of a known size and colour, "png.missing.*" is unknown and "png.raise.*" fails as the real
// library fails.
#include "framework/data/common/exportdef.h"

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace {

QSize SizeOf(const QByteArray& key)
{
    if (key.startsWith("png.common.button.close"))
        return {44, 18};
    if (key.startsWith("png.common.button."))
        return {24, 18};
    if (key.startsWith("png.button.") || key.startsWith("png.bitbtn."))
        return {key.endsWith(".mid") ? 4 : 6, 25};
    if (key.startsWith("png.checkbox.") || key.startsWith("png.radiobutton."))
        return {13, 13};
    if (key.startsWith("png.MsgBox."))
        return {32, 32};
    if (key.startsWith("png.combox."))
        return {18, 22};
    return {4, 4};
}

}  // namespace

TARN_EXPORT QImage* LoadSkinPng(const char* key)
{
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        throw std::runtime_error("不允许线程访问皮肤资源!");
    const QByteArray k(key ? key : "");
    if (k.startsWith("png.raise."))
        throw std::runtime_error("皮肤文件不存在");
    if (!k.startsWith("png.") || k.startsWith("png.missing."))
        return nullptr;
    static QHash<QByteArray, std::shared_ptr<QImage>> pictures;
    auto& slot = pictures[k];
    if (!slot) {
        slot = std::make_shared<QImage>(SizeOf(k), QImage::Format_ARGB32);
        slot->fill(QColor::fromHsv(int(qHash(k) % 360), 120, 200));
    }
    return slot.get();
}
