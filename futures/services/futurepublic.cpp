#include "futures/services/futurepublic.h"

#include "framework/data/common/memstoreinterface.h"
#include "futures/services/futureorderservices.h"

#include <iterator>

namespace futures {

bool IsFutureMarket(const QString& Market)
{
    return !Market.isEmpty() && QStringLiteral("3479").contains(Market);
}

bool IsFutureLongSideDirection(const QString& Market, const QString& Direction)
{
    return IsFutureMarket(Market) && !Direction.isEmpty() && QStringLiteral("VW").contains(Direction);
}

bool IsFutureOpenDirection(const QString& Market, const QString& Direction)
{
    return IsFutureMarket(Market) && !Direction.isEmpty() && QStringLiteral("VX").contains(Direction);
}

bool IsFutureMarketOrder(const QString& Market, const QString& PriceType)
{
    return IsFutureMarket(Market) && PriceType == QLatin1String("1");
}

void GetReverseFutureDirection(const QString& Market, const QString& Direction, QString& Result)
{
    if (!IsFutureMarket(Market))
        return;
    static const char* const pairs[][2] = {{"V", "X"}, {"X", "V"}, {"W", "Y"}, {"Y", "W"}};
    for (const auto& p : pairs)
        if (Direction == QLatin1String(p[0])) {
            Result = QLatin1String(p[1]);
            return;
        }
}

void GetFutureBuySellText(const QString& Direction, QString& Text)
{
    const QString t = GetFutureBuySellText(Direction);
    if (!t.isEmpty())
        Text = t;
}

void GetFutureOpenCloseText(const QString& Direction, QString& Text)
{
    const QString t = GetFutureOpenCloseText(Direction);
    if (!t.isEmpty())
        Text = t;
}

bool IsBuyDirection(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    const QString cls = d && d->Flag ? QString::fromLocal8Bit(d->Flag) : QString();
    if (cls == QLatin1String("B"))
        return true;
    if (cls == QLatin1String("S"))
        return false;
    const QString code = d && d->Direction ? QString::fromLocal8Bit(d->Direction) : Direction;
    return !code.isEmpty() && QStringLiteral("Y,V").split(QLatin1Char(',')).contains(code);
}

void MapCloseTypeCode(bool SetA, bool SetB, const QString& Letter, QString& CloseType)
{
    if (!SetA && !SetB) {
        if (Letter == QLatin1String("J"))
            CloseType = QStringLiteral("3");
        else if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("4");
    } else if (SetA && !SetB) {
        if (Letter == QLatin1String("J"))
            CloseType = QStringLiteral("1");
        else if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("2");
    } else if (SetA && SetB) {
        if (Letter == QLatin1String("P"))
            CloseType = QStringLiteral("1");
    }
}

namespace {

struct TStateText {
    const char* kind;
    const char* codes;  // each letter a code
    const char* icon;
    const char* text;
};

// Codes of one row share an icon and a text.
const TStateText kStates[] = {
    {"1001", "1", "png.ins.unbegin", "未执行"},
    {"1001", "2", "png.ins.partfinish", "执行中"},
    {"1001", "3", "png.ins.complete", "已完成"},
    {"1002", "5", "png.entr.chefei_feidan", "废单"},
    {"1002", "E", "png.entr.chefei_feidan", "撤废"},
    {"1002", "X", "png.entr.chefei_feidan", "下达拒绝"},
    {"1002", "V", "png.entr.chefei_feidan", "审批拒绝"},
    {"1002", "T", "png.entr.chefei_feidan", "分发拒绝"},
    {"1002", "6", "png.entr.bucheng", "部成"},
    {"1002", "R", "png.entr.bucheng", "部分委托"},
    {"1002", "1", "png.entr.weibao_daibao_zhengbao", "未报"},
    {"1002", "2", "png.entr.weibao_daibao_zhengbao", "未报(待报)"},
    {"1002", "3", "png.entr.weibao_daibao_zhengbao", "未报(正报)"},
    {"1002", "Z", "png.entr.weibao_daibao_zhengbao", "下达未确认"},
    {"1002", "W", "png.entr.weibao_daibao_zhengbao", "未审批"},
    {"1002", "U", "png.entr.weibao_daibao_zhengbao", "未分发"},
    {"1002", "S", "png.entr.weibao_daibao_zhengbao", "未委托"},
    {"1002", "A", "png.entr.weiche_daiche_zheche", "未撤"},
    {"1002", "Ba", "png.entr.weiche_daiche_zheche", "待撤"},
    {"1002", "C", "png.entr.weiche_daiche_zheche", "正撤"},
    {"1002", "Y", "png.entr.weiche_daiche_zheche", "撤销未确认"},
    {"1002", "8", "png.entr.buche_yiche", "部撤"},
    {"1002", "9", "png.entr.buche_yiche", "已撤"},
    {"1002", "O", "png.entr.buche_yiche", "已撤销"},
    {"1002", "7", "png.entr.yicheng", "已成"},
    {"1002", "Q", "png.entr.yicheng", "全部委托"},
    {"1002", "P", "png.entr.yicheng", "全部成交"},
    {"1002", "4", "png.entr.yibao", "已报"},
    {"1003", "1", "png.launch.ord", "普通委托"},
    {"1003", "3", "png.launch.fair", "公平交易"},
    {"1003", "A", "png.launch.combi", "组合交易"},
    {"1003", "G", "png.launch.modify", "修改委托"},
    {"1003", "7", "png.launch.algo", "境内算法交易"},
    {"1003", "B", "png.launch.algo", "境外算法交易"},
    {"1004", "1", "png.risk.warn", "预警"},
    {"1004", "2", "png.risk.forbit", "禁止"},
    {"1004", "5", "png.risk.noalter", "仅记流水"},
    {"1005", "1", "png.ord.subscribe", "主推"},
    {"1006", "1", "png.ord.fair", "公平交易"},
    {"1008", "1", "png.inscheckbox.inbymount", "买入"},
    {"1008", "2", "png.inscheckbox.insamount", "卖出"},
    {"1009", "1", "png.ins.warn1", "预警"},
    {"1009", "2", "png.ins.warn2", "止损"},
};

}  // namespace

bool GetStateIconText(const QString& Kind, const QString& Code, QString& IconKey, QString& Text)
{
    auto set = [&](const char* icon, const char* text) {
        IconKey = QString::fromUtf8(icon);
        Text = QString::fromUtf8(text);
    };
    if (Kind == QLatin1String("1000")) {
        if (Code == QLatin1String("1"))
            set("png.ins.valid", "有效");
        else
            set("png.ins.invalid", "无效");
        return true;
    }
    // The check-box column reads whole words, not letters.
    if (Kind == QLatin1String("1007")) {
        if (Code == QLatin1String("True"))
            set("png.inscheckbox.checked", "选中");
        else if (Code == QLatin1String("False"))
            set("png.inscheckbox.uncheck", "未选中");
        else if (!Code.isEmpty())
            set("png.inscheckbox.insamount", "指令选中");
        else
            set("png.inscheckbox.partcheck", "部分选中");
        return true;
    }
    if (Code.size() != 1)
        return true;
    for (const TStateText& s : kStates) {
        if (Kind != QLatin1String(s.kind))
            continue;
        if (QLatin1String(s.codes).contains(Code)) {
            set(s.icon, s.text);
            return true;
        }
    }
    return true;
}

QString HotKeyToText(const QKeySequence& Key)
{
    if (Key.isEmpty())
        return {};
    const QKeyCombination k = Key[0];
    QString text;
    if (k.keyboardModifiers() & Qt::ControlModifier)
        text += QStringLiteral("Ctrl + ");
    if (k.keyboardModifiers() & Qt::ShiftModifier)
        text += QStringLiteral("Shift + ");
    if (k.keyboardModifiers() & Qt::AltModifier)
        text += QStringLiteral("Alt + ");
    return text + QKeySequence(k.key()).toString(QKeySequence::PortableText);
}

}  // namespace futures
