/*
 * Supplies choice lists for investment types, persons and markets, each headed by a "0" item that
 * means no narrowing, and keeps "0" from standing beside other keys in the check combos. The list
 * builders start from that item and append what the dictionary, the operator loader or the market
 * cache gives. The refusals show a message and rewrite the combo's text, and the last two
 * functions turn a text or a rule's rows into plain lists.
 */
#include "risk/rules/riskchoices.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/risk/uriskinterface.h"
#include "risk/rules/frmriskbase.h"

namespace risk {

namespace {
constexpr int kInvestTypes = 40351;
}

QStringList InvestTypeItems()
{
    QStringList items{QStringLiteral("0|不区分")};
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(items, kInvestTypes);
    return items;
}

QStringList PersonItems()
{
    QStringList items{QStringLiteral("0|所有人")};
    orders::LoadRiskOperators(items);
    return items;
}

void LoadInvestTypes(Tkwcheckcombo* Combo, const QStringList& Values)
{
    const QString joined = Values.join(QLatin1Char(','));
    const auto zeros = Values.count(QStringLiteral("0"));
    // Any comma makes the joined text longer than the count of zeros: "0" alone is 1 against 1 and
    // passes, "0,0" is 3 against 2 and is refused.
    if (zeros > 0 && joined.size() > zeros) {
        Combo->setText(QString());
        ShowMessageBox(QStringLiteral("投资类型参数不符合要求，请重新设置"), QStringLiteral("提示"));
        return;
    }
    Combo->setText(joined);
}

bool RefuseEverybodyWithOthers(Tkwcheckcombo* Combo, const QString& Restore)
{
    const QString text = Combo->text();
    // The added commas make the match a whole key, so "10,20" passes while "3,0" is refused.
    if (text.size() <= 1 || !(QLatin1Char(',') + text + QLatin1Char(',')).contains(QLatin1String(",0,")))
        return false;
    ShowMessageBox(QStringLiteral("\"所有人\" 选项只能单独使用，不能和其它人员一起选择！"), QStringLiteral("提示"));
    Combo->setText(Restore);
    return true;
}

QStringList MarketItems()
{
    QStringList items{QStringLiteral("0|所有市场")};
    TMemStoreRef<IMarketinfo> cache("Marketinfo");
    // Without the cache the list still offers the fixed first item.
    if (cache.get())
        cache->FillMarkets(items, QString());
    return items;
}

bool RefuseAllMarketsWithOthers(Tkwcheckcombo* Combo, const QString& End)
{
    const QString text = Combo->text();
    if (!text.contains(QLatin1Char('0')) || text.size() <= 1)
        return false;
    ShowMessageBox(QStringLiteral("\"所有市场\" 选项只能单独使用，不能和其它市场一起选择") + End, QStringLiteral("提示"));
    Combo->setText(QString());
    return true;
}

QStringList KeysUpToEmpty(const QString& Text)
{
    QStringList keys;
    // "1, 2,,3" gives 1 and 2; an empty text splits into one empty part and gives no keys.
    for (const QString& k : Text.split(QLatin1Char(','))) {
        if (k.trimmed().isEmpty())
            break;
        keys << k.trimmed();
    }
    return keys;
}

QStringList ParamValues(TfrmRiskBase& Form, const QString& ParamType, bool Pending)
{
    Form.OpenParamQuery(Form.QryParam, ParamType, Form.FHistoryDate, Pending);
    QStringList values;
    // The loop moves the form's own QryParam and leaves it at its end.
    for (Form.QryParam->First(); !Form.QryParam->Eof(); Form.QryParam->Next())
        values << Form.QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString();
    return values;
}

}  // namespace risk
