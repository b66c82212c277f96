/*
 * Small helpers that share no state: lookup of whole elements in separated lists, PNG loading from
 * the resources, and focusing that swallows exceptions.
 */
#include "framework/ui/business/qbcpublic.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"

#include <QImageReader>
#include <QWidget>

QString GetSeparatedField(QStringView Text, int n, QChar Separator)
{
    return GetSeparatedItem(Text, n, Separator);
}

bool IsInList(const QString& Key, const QString& List, bool Default, QChar Separator)
{
    if (List.isEmpty())
        return Default;
    QString list = List;
    // Wrapping both ends lets one search also match the first and last elements: 1 in "11,12"
    // looks for ",1," in ",11,12," and fails. front() and back() need the non-empty list ensured
    // above.
    if (list.front() != Separator)
        list.prepend(Separator);
    if (list.back() != Separator)
        list.append(Separator);
    return list.contains(Separator + Key + Separator);
}

void LoadPngResource(QPixmap& Picture, const QString& Name)
{
    QImageReader reader(QStringLiteral(":/png/") + Name + QStringLiteral(".png"), "png");
    const QImage image = reader.read();
    if (image.isNull())
        throw KwError(QStringLiteral("加载资源文件") + Name + QStringLiteral("失败,请检查BaseControl.RES文件是否正确!") +
                      reader.errorString());
    // Assigned only after a good read, so a raise leaves Picture as it was.
    Picture = QPixmap::fromImage(image);
}

void SafeFocus(QWidget* Control)
{
    try {
        if (Control && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus)
            Control->setFocus();
    } catch (...) {
        // A focus handler that fails must not break the caller's flow.
    }
}
