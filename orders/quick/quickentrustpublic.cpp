/*
 * Carries a quick-trade schema between its forms: from a query row to the tile's record, from that
 * record to the row the service stores, and from a shortcut number to text or a key sequence.
 * Other routines delete a schema or its units, withdraw its orders, find the log and add up
 * positions. LoadSchemaData resets the whole record, so FillSchemaStockInfo has to come after it.
 * A withdrawal runs through WithdrawSchemaEntrusts, whose rows ShowSchemaWithdrawResult hands to
 * SummariseSchemaWithdraw before showing them. Names come from memory caches, and the result table
 * falls back to a code or a blank where an entry is missing.
 */
#include "orders/quick/quickentrustpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/quick/quickentrustservice.h"
#include "orders/services/enable/ordercall.h"
#include "framework/data/common/refnames.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace orders {

namespace {

// A null pointer gives an empty text, so record fields can be passed without a check.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// A text cut to what its short string holds, counted in GBK bytes as the record keeps it.
QString Cut(const QString& Value, int Bytes)
{
    // Chops whole characters, so a two-byte character is never split: "买入" takes 4 bytes, and with
    // a limit of 3 it becomes "买", 2 bytes. Blanks at both ends go first and don't use up the
    // limit.
    QString v = Value.trimmed();
    while (!v.isEmpty() && GbkEncode(v).size() > Bytes)
        v.chop(1);
    return v;
}

QString FieldText(TKwDataSet& Query, const char* Name)
{
    return Query.FieldByName(QString::fromLatin1(Name)).AsString();
}
double FieldFloat(TKwDataSet& Query, const char* Name)
{
    return Query.FieldByName(QString::fromLatin1(Name)).AsFloat();
}
int FieldInt(TKwDataSet& Query, const char* Name)
{
    return int(Query.FieldByName(QString::fromLatin1(Name)).AsInteger());
}

// The logged-in operator as a number: "0012" gives 12, while a text that isn't a number gives 0.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const int n = op.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Virtual-key numbers of the keys a schema may take that are not their own character.
struct TKeyName {
    int Vk;
    Qt::Key Key;
};
// All three shortcut conversions read this table. Besides it, only 0-9 and A-Z can be turned into
// a key sequence or back, so a further key needs a row here.
constexpr TKeyName kNamedKeys[] = {
    {0x70, Qt::Key_F1}, {0x71, Qt::Key_F2},  {0x72, Qt::Key_F3},  {0x73, Qt::Key_F4},
    {0x74, Qt::Key_F5}, {0x75, Qt::Key_F6},  {0x76, Qt::Key_F7},  {0x77, Qt::Key_F8},
    {0x78, Qt::Key_F9}, {0x79, Qt::Key_F10}, {0x7A, Qt::Key_F11}, {0x7B, Qt::Key_F12},
};

}  // namespace

// Starts from an empty record, so nothing of an earlier schema survives a reload. The accounts,
// the stock details and c_rapid_type aren't read from the row and return to their defaults; a
// caller that needs them sets them afterwards. Texts are cut to the byte sizes of the stored
// record.
void LoadSchemaData(TEntrustSchemaData& Data, TKwDataSet& Query, TfrmQuickEntrust* Host)
{
    Data = TEntrustSchemaData();
    Data.l_rapid_id = FieldInt(Query, "l_rapid_id");
    Data.vc_rapid_no = Cut(FieldText(Query, "vc_rapid_no"), 33);
    Data.vc_inter_code = Cut(FieldText(Query, "vc_inter_code"), 30);
    Data.c_entrust_direction = Cut(FieldText(Query, "c_entrust_direction"), 3);
    Data.c_price_type = Cut(FieldText(Query, "c_price_type"), 3);
    Data.c_price_mode = Cut(FieldText(Query, "c_price_mode"), 3);
    Data.en_price = FieldFloat(Query, "en_price");
    Data.c_price_level = Cut(FieldText(Query, "c_price_level"), 3);
    Data.en_amount = FieldFloat(Query, "en_amount");
    Data.en_price_inc = FieldFloat(Query, "en_price_inc");
    Data.en_amount_inc = FieldFloat(Query, "en_amount_inc");
    Data.en_remind_price = FieldFloat(Query, "en_remind_price");
    Data.c_visible = FieldInt(Query, "c_visible");
    Data.l_hot_key = FieldInt(Query, "l_hot_key");
    Data.EntrustTotal = FieldFloat(Query, "l_entrust_amount");
    Data.DealTotal = FieldFloat(Query, "l_deal_amount");
    Data.Host = Host;
}

// Looks the stock up by vc_inter_code, which must be filled already. If the cache, the stock or
// its code is missing, the stock fields keep their values, and the result is true either way.
bool FillSchemaStockInfo(TEntrustSchemaData& Data)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(Data.vc_inter_code) : nullptr;
    if (s && !Text(s->InterCode).trimmed().isEmpty()) {
        Data.c_market_no = Cut(Text(s->Market), 3);
        Data.vc_report_code = Cut(Text(s->ReportCode), 30);
        Data.vc_stock_name = Cut(Text(s->Name), 255);
        Data.c_stock_type = Cut(Text(s->StockType), 3);
        Data.BuyUnit = s->BuyUnit;
        Data.SellUnit = s->SellUnit;
    }
    return true;
}

// The operator is the one logged in now, not one taken from Data. Visibility changes from a number
// to text here, so 1 becomes "1". Day totals, accounts and stock details have no place in the
// stored row and are left behind.
void SchemaDataToConf(const TEntrustSchemaData& Data, TFutureQuickConf& Conf)
{
    Conf.l_rapid_id = Data.l_rapid_id;
    Conf.l_operator_no = OperatorNumber();
    Conf.vc_inter_code = Data.vc_inter_code;
    Conf.c_entrust_direction = Data.c_entrust_direction;
    Conf.c_price_type = Data.c_price_type;
    Conf.c_price_mode = Data.c_price_mode;
    Conf.c_price_level = Data.c_price_level;
    Conf.en_price = Data.en_price;
    Conf.en_amount = Data.en_amount;
    Conf.en_price_inc = Data.en_price_inc;
    Conf.en_amount_inc = Data.en_amount_inc;
    Conf.en_remind_price = Data.en_remind_price;
    Conf.c_visible = QString::number(Data.c_visible);
    Conf.vc_rapid_no = Data.vc_rapid_no;
    Conf.l_hot_key = Data.l_hot_key;
    Conf.c_rapid_type = Data.c_rapid_type;
}

void FreeSchemaAccountList(std::vector<TSchemaAccount>& List)
{
    List.clear();
}

// Builds the text in the fixed order Ctrl, Shift, Alt, key: the Ctrl flag with 0x74 gives "Ctrl +
// F5". A value with no key in its low 16 bits gives an empty text, even if modifier flags are set.
QString QuickHotKeyToText(int ShortCut)
{
    if ((ShortCut & 0xFFFF) == 0)
        return QString();
    QString text;
    if (ShortCut & kQuickHotKeyCtrl)
        text += QStringLiteral("Ctrl + ");
    if (ShortCut & kQuickHotKeyShift)
        text += QStringLiteral("Shift + ");
    if (ShortCut & kQuickHotKeyAlt)
        text += QStringLiteral("Alt + ");
    const int vk = ShortCut & kQuickHotKeyMask;
    // The table must be searched before the character fallback, because function-key numbers
    // overlap letters: 0x70 is F1 here but 'p' as a character.
    for (const TKeyName& k : kNamedKeys)
        if (k.Vk == vk)
            return text + QKeySequence(k.Key).toString();
    return text + QChar(vk);
}

// The counterpart of QuickHotKeyFromSequence. A key outside 0-9, A-Z and the table gives an empty
// sequence, modifiers or not.
QKeySequence QuickHotKeyToSequence(int ShortCut)
{
    const int vk = ShortCut & kQuickHotKeyMask;
    if (vk == 0)
        return QKeySequence();
    int key = 0;
    // For digits and capital letters the virtual-key number, the character and the Qt key code are
    // the same number, so no table row is needed.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;
    for (const TKeyName& k : kNamedKeys)
        if (k.Vk == vk)
            key = k.Key;
    if (key == 0)
        return QKeySequence();
    Qt::KeyboardModifiers mods;
    if (ShortCut & kQuickHotKeyCtrl)
        mods |= Qt::ControlModifier;
    if (ShortCut & kQuickHotKeyShift)
        mods |= Qt::ShiftModifier;
    if (ShortCut & kQuickHotKeyAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

// Returns 0 for an empty sequence or a key that a schema can't take. Ctrl+F5 becomes 0x74 with the
// Ctrl flag added, which QuickHotKeyToSequence turns back into Ctrl+F5.
int QuickHotKeyFromSequence(const QKeySequence& Sequence)
{
    if (Sequence.isEmpty())
        return 0;
    // Only the first chord counts; later ones in a multi-chord sequence are dropped.
    const QKeyCombination c = Sequence[0];
    const int key = c.key();
    int vk = 0;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        vk = key;
    for (const TKeyName& k : kNamedKeys)
        if (k.Key == key)
            vk = k.Vk;
    if (vk == 0)
        return 0;
    const Qt::KeyboardModifiers mods = c.keyboardModifiers();
    return vk | (mods & Qt::ControlModifier ? kQuickHotKeyCtrl : 0) | (mods & Qt::ShiftModifier ? kQuickHotKeyShift : 0) |
           (mods & Qt::AltModifier ? kQuickHotKeyAlt : 0);
}

// In this mode accounts are shown without their unit: the account text, the withdraw columns and
// the result dialog all depend on it.
bool IsUnitlessCompany()
{
    return GetCompanyAccountMode() == 1;
}

QString FormatSchemaAccount(const QString& FundName, const QString& AssetName)
{
    QString text = QStringLiteral("账户[") + FundName + QStringLiteral("]");
    if (!IsUnitlessCompany())
        text += QStringLiteral("单元[") + AssetName + QStringLiteral("]");
    return text;
}

QString SchemaAccountText(int FundId, int AssetId)
{
    return FormatSchemaAccount(FundName(FundId, TNameFallback::Code), AssetName(AssetId, TNameFallback::Code));
}

// Composes the head of a log line: status "7" with serial 12 gives "[委托已成] 序号为[12]的委托已经全部成交". A
// status outside the table is still logged, with its raw value in the brackets at the end.
QString QuickStatusLineHead(const QString& Status, qint64 Serial)
{
    struct TWords {
        const char16_t *status, *head, *tail;
    };
    static constexpr TWords kWords[] = {{u"4", u"[委托确认]", u"已经确认"},     {u"5", u"[委托废单]", u"已经废单"},
                                        {u"6", u"[委托部成]", u"已经部分成交"}, {u"7", u"[委托已成]", u"已经全部成交"},
                                        {u"8", u"[委托部撤]", u"已经部撤"},     {u"9", u"[委托已撤]", u"已经已撤 "},
                                        {u"a", u"[委托待撤]", u"已经待撤"}};
    const QString t = QStringLiteral(" 序号为[") + QString::number(Serial) + QStringLiteral("]的委托");
    for (const TWords& w : kWords)
        if (Status == QStringView(w.status))
            return QString::fromUtf16(w.head) + t + QString::fromUtf16(w.tail);
    return QStringLiteral("[未知状态]") + t + QStringLiteral("未知状态[") + Status + QStringLiteral("]");
}

// Returns the id of the unit's first portfolio, or a negative number. -1 means no usable portfolio
// while the unit is still listed for the operator, -2 that the unit is no longer listed. Nothing
// is deleted here, although the -2 message speaks of removal; the caller must act on the code.
int GetSchemaUnitCombi(int FundId, int AssetId, QString& Message)
{
    QStringList combis;
    {
        TMemStoreRef<ICombi> cache("Combi");
        if (cache.get())
            cache->FillCombis(combis, QString::number(FundId), QString::number(AssetId), QStringLiteral("2"));
    }
    if (!combis.isEmpty()) {
        bool ok = false;
        // Entries are "|"-separated with the id in front, so "305|name" gives 305. An id that
        // isn't a number returns -1 and leaves Message untouched.
        const int id = combis.first().section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok);
        return ok ? id : -1;
    }
    // The operator still trading the unit means its portfolio is missing; else the right went.
    QStringList units;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (assets.get())
            assets->FillAssets(units, QString::number(FundId), QStringLiteral("2"), QString(), QString(), QString());
    }
    bool tradable = false;
    for (const QString& u : units)
        if (u.section(QLatin1Char('|'), 0, 0).trimmed().toInt() == AssetId)
            tradable = true;
    if (tradable) {
        Message = SchemaAccountText(FundId, AssetId) + QStringLiteral("下没有找到组合，请检查配置。");
        return -1;
    }
    Message = SchemaAccountText(FundId, AssetId) +
              QStringLiteral("权限变更，您已经没有此单元的操作权限，方案中自动删除此单元。");
    return -2;
}

// Takes unit ids as a comma-separated list: "11,12" becomes two rows with the same schema id, sent
// in one call. Empty pieces are skipped. Failure may be null, and is written only when the result
// isn't 0.
int RemoveSchemaUnits(int RapidId, const QString& UnitIds, QString* Failure)
{
    std::vector<TFutureQuickAccountIn> accounts;
    for (const QString& id : UnitIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        TFutureQuickAccountIn a;
        a.l_rapid_id = RapidId;
        a.l_asset_id = id.trimmed().toInt();
        accounts.push_back(a);
    }
    QString failure;
    const int rc = DeleteQuickAccounts(accounts, &failure);
    if (rc != 0 && Failure)
        *Failure = QStringLiteral("删除方案单元失败：") + failure;
    return rc;
}

int DeleteQuickSchema(int RapidId)
{
    // The schema id is the only field set in the row; the others keep their defaults.
    std::vector<TFutureQuickConf> confs(1);
    confs.front().l_rapid_id = RapidId;
    return DeleteQuickConfs(confs);
}

// Updates the table directly through the caller's query, whose open result and SQL text are lost.
// A null query throws. The flag is bound as the text "1" or "0".
void SetQuickSchemaVisible(TKwDataSet* Query, int RapidId, bool Visible)
{
    if (!Query)
        throw KwError(QStringLiteral("[SetQuickSchemaVisible]qryTemp为Nil!"));
    Query->Close();
    Query->SetQueryName(QString());
    Query->SetSQLText(QStringLiteral("update trapidtradeconf set c_visible = :visible where l_rapid_id = :rapid"));
    Query->ParamByName(QStringLiteral("visible")).Value = Visible ? QStringLiteral("1") : QStringLiteral("0");
    Query->ParamByName(QStringLiteral("rapid")).Value = RapidId;
    Query->ExecSQL();
}

// Sends one request for the whole withdrawal and collects one row per reply record. A result of 0
// means the call itself worked; single orders may still have failed, which shows in each row's
// ErrCode. Message is set only when the call fails.
int WithdrawSchemaEntrusts(const TIN_MULTIENTR_CANCEL& Cancel, std::vector<TOUT_MULTIENTR_CANCEL>& Results, QString& Message,
                           bool Futures)
{
    // Cleared before the call, so a failure can't leave rows of an earlier withdrawal behind.
    Results.clear();
    TBiz2Packer packer;
    packer.BeginPack();
    // The field list goes in before the values.
    PackObjectFields(&Cancel, &packer, 12);
    PackObjectValues(&Cancel, &packer);
    packer.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    const int rc = CallRowsService(Futures ? QStringLiteral("svc_ftr_wdcombi") : QStringLiteral("svc_wdcombi"), packer,
                                   reply, failure);
    if (rc != 0) {
        Message = QStringLiteral("批量撤销委托失败！") + failure;
        return rc;
    }
    const TObjectRowReader reader(&reply, TOUT_MULTIENTR_CANCEL::StaticRecordInfo());
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        TOUT_MULTIENTR_CANCEL row;
        reader.Read(&row);
        Results.push_back(row);
    }
    return 0;
}

// Turns the reply rows into the dialog's columns, rows, text and caption. Expects at least one
// row: with none, the count of failures is 0 and the text would report full success, so
// ShowSchemaWithdrawResult handles the empty case first.
TSchemaWithdrawSummary SummariseSchemaWithdraw(const std::vector<TOUT_MULTIENTR_CANCEL>& Results)
{
    TSchemaWithdrawSummary s;
    const bool units = !IsUnitlessCompany();
    // Columns and cells are matched by position, so the unit column and the unit cell further down
    // must hang on the same flag.
    s.Columns = QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^撤单数量|80|2^账户|70|1^") +
                (units ? QStringLiteral("单元|70|1^") : QString()) + QStringLiteral("废单原因|120|1");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IEntrustDirection> directions("EntrustDirection");
    TMemStoreRef<IAsset> assets("Asset");
    QStringList failed, done;
    for (const TOUT_MULTIENTR_CANCEL& r : Results) {
        // Each lookup may find nothing: an unknown stock shows its internal code and no name, an
        // unknown direction its raw code, an unknown unit its number.
        const RStockinfo* stock = stocks.get() ? stocks->GetStock(r.vc_inter_code) : nullptr;
        const QString market = stock ? Text(stock->Market) : QString();
        const REntrustDirection* dir = directions.get() ? directions->GetDirection(market, r.c_entrust_dir) : nullptr;
        const RAsset* asset = assets.get() ? assets->GetAsset(r.l_asset_id) : nullptr;
        QStringList cells{stock ? Text(stock->ReportCode) : r.vc_inter_code, stock ? Text(stock->Name) : QString(),
                          dir ? Text(dir->Name) : r.c_entrust_dir, FormatFloatMask(r.l_cancel_amount, u"#,##0"),
                          asset ? FundName(asset->FundId, TNameFallback::Code) : QString()};
        if (units)
            cells << (asset ? Text(asset->AssetName) : QString::number(r.l_asset_id));
        cells << (r.ErrCode != 0 ? r.ErrMsg : QString());
        (r.ErrCode != 0 ? failed : done) << cells.join(QLatin1Char('|'));
    }
    // Failed orders come first in the table, each group keeping the reply's order.
    s.Rows = failed + done;
    // The text follows from these two counts: 5 rows with 2 failures report 3 successes and 2
    // failures, while 5 failures out of 5 report that all failed.
    const int n = int(Results.size()), bad = int(failed.size());
    if (bad == 0) {
        s.Text = QStringLiteral("共撤销%1笔委托，全部成功。").arg(n);
        s.Caption = QStringLiteral("撤单全部成功");
    } else if (bad < n) {
        s.Text = QStringLiteral("共撤销%1笔委托成功，%2笔委托失败。").arg(n - bad).arg(bad);
        s.Caption = QStringLiteral("撤单部分成功");
    } else {
        s.Text = QStringLiteral("共撤销%1笔委托，全部失败。").arg(n);
        s.Caption = QStringLiteral("撤单全部失败");
    }
    return s;
}

// Returns false when there was nothing to withdraw, after saying so in a box; true means the
// result table was shown, even if every order failed.
bool ShowSchemaWithdrawResult(const std::vector<TOUT_MULTIENTR_CANCEL>& Results)
{
    if (Results.empty()) {
        ShowInfoBox(QStringLiteral("无可撤委托。"), QStringLiteral("提示"));
        return false;
    }
    const TSchemaWithdrawSummary s = SummariseSchemaWithdraw(Results);
    ShowErrorDlg(s.Text, s.Columns, s.Rows, 1, QString(), IsUnitlessCompany() ? 465 : 535, s.Caption, false, false,
                 QString(), 0);
    return true;
}

// One file per operator and day: for operator 1001 the path ends in /log/1001/QuickEntrust, the
// eight-digit date and .log. The date is taken at each call, so a path kept past midnight still
// names the previous day's file. The folder is created here, and a failure to do so throws.
QString GetQuickEntrustLogFile()
{
    QString op;
    GetOperatorNo(op);
    const QString folder = ProgramDir() + QStringLiteral("/log/") + op.trimmed();
    if (!QDir().mkpath(folder))
        throw KwError(QStringLiteral("创建路径[") + folder + QStringLiteral("]失败！"));
    return folder + QStringLiteral("/QuickEntrust") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

// Reads at most the last 5000 bytes, so a long log costs no more than a short one. A file that
// can't be opened gives an empty list.
QStringList QuickLogTail(const QString& File)
{
    constexpr qint64 kTail = 5000;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // A log of 12000 bytes is read from byte 7000, one of 3000 from the start.
    file.seek(std::max<qint64>(0, size - kTail));
    QStringList lines = QString::fromUtf8(file.read(kTail)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The read may begin inside a line, or even inside a multi-byte character, so the first piece
    // is dropped once the file reaches the limit.
    if (size >= kTail && !lines.isEmpty())
        lines.removeFirst();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

// Adds up amount and cost of the schema's stock over its accounts, once for flag "1" (long) and
// once for "2" (short). With 500 long in one account and 300 in another, LongHold is 800. The
// totals start from 0 on each call, so a repeated call doesn't add twice; a schema without
// accounts keeps the totals it had. The scan moves the dataset's cursor and leaves it at the end.
void SumSchemePositions(TEntrustSchemaData& Data, TKwDataSet& UnitStock)
{
    if (Data.pAccountList.empty())
        return;
    Data.LongHold = Data.ShortHold = 0;
    Data.LongCost = Data.ShortCost = 0;
    for (const char* flag : {"1", "2"}) {
        const bool longSide = *flag == '1';
        for (const TSchemaAccount& a : Data.pAccountList) {
            int rows = 0;
            double amount = 0, cost = 0;
            int multiple = 0;
            for (UnitStock.First(); !UnitStock.Eof(); UnitStock.Next()) {
                if (FieldInt(UnitStock, "l_asset_id") != a.AssetId ||
                    FieldText(UnitStock, "c_position_flag") != QLatin1String(flag) ||
                    FieldText(UnitStock, "vc_inter_code").compare(Data.vc_inter_code, Qt::CaseInsensitive) != 0)
                    continue;
                ++rows;
                amount = FieldFloat(UnitStock, "l_current_amount");
                cost = FieldFloat(UnitStock, "en_current_cost");
                multiple = FieldInt(UnitStock, "l_multiple");
            }
            // An account counts only with exactly one matching row; with none or several it adds
            // nothing to that side.
            if (rows != 1)
                continue;
            (longSide ? Data.LongHold : Data.ShortHold) += int(amount);
            (longSide ? Data.LongCost : Data.ShortCost) += cost;
            // The multiple isn't summed: the last counted account sets it, and it stays unchanged
            // if no account counts.
            Data.Multiple = multiple;
        }
    }
}

// Returns the index at which the text was inserted, or -1 if it is already there in any letter
// case. Adding "b" to "A", "C" returns 1, and adding "c" then returns -1. An empty text returns 0
// and leaves the list alone.
int AddSortedUnique(QStringList& List, const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    // The binary search needs a list already sorted without regard to case, which holds if it is
    // filled only through this function.
    const auto at = std::lower_bound(List.begin(), List.end(), Text, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (at != List.end() && at->compare(Text, Qt::CaseInsensitive) == 0)
        return -1;
    const int index = int(at - List.begin());
    List.insert(index, Text);
    return index;
}

}  // namespace orders
