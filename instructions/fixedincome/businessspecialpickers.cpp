/*
 * Fills a form with the four key pickers that the business-special dialogs share. Rows are added
 * in the order class, market, security type, direction, and the pointers go back to the caller,
 * which wires the dependencies between them.
 */
#include "instructions/fixedincome/businessspecialpickers.h"

#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QFormLayout>

namespace instructions {

TBusinessSpecialPickers AddBusinessSpecialPickers(QWidget* Panel, QFormLayout* Form, bool MultiSelect, const char* KeySuffix)
{
    const auto picker = [&](TBaseControl* p, const char* name, const QString& caption, const char* column) {
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        if (MultiSelect)
            p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        // The suffix goes straight behind the column name: "C_MARKET_NO" with "|>" gives
        // "C_MARKET_NO|>", with an empty suffix the bare column.
        SetHelpKeyword(p, QString::fromLatin1(column) + QString::fromLatin1(KeySuffix));
        Form->addRow(p);
    };
    TBusinessSpecialPickers p;
    p.bcBusinClass = new TBcDictionary(Panel);
    p.bcBusinClass->DictionaryNo = QStringLiteral("40396");
    p.bcBusinClass->CustomValue()->SetInclude(QStringLiteral("E"));
    picker(p.bcBusinClass, "bcBusinClass", QStringLiteral("业务分类"), "C_BUSIN_CLASS");
    p.bcmrkt = new TBcMarket(Panel);
    picker(p.bcmrkt, "bcmrkt", QStringLiteral("交易市场"), "C_MARKET_NO");
    p.bcstcktyp = new TBcStockType(Panel);
    picker(p.bcstcktyp, "bcstcktyp", QStringLiteral("证券类别"), "C_STOCK_TYPE");
    p.bcentrustdirection = new TBcEntrustDirection(Panel);
    picker(p.bcentrustdirection, "bcentrustdirection", QStringLiteral("委托方向"), "C_ENTRUST_DIRECTION");
    TBcEntrustDirection* direction = p.bcentrustdirection;
    // The handler captures the picker pointer, not the local struct, which is gone once the
    // function returns. The contains check keeps a refill from listing the entry twice.
    direction->OnRefresh = [direction](QObject*) {
        QStringList items = direction->Items();
        if (!items.contains(kAnyDirection))
            items.prepend(kAnyDirection);
        direction->SetItems(items);
    };
    return p;
}

}  // namespace instructions
