/*
 * Opens a print query and draws its rows as interbank trade tickets, on a printer or into a PDF.
 * The constructor runs the query and reads the operator's settings; Print picks the device, and
 * PrintOn merges the pledged repo rows, then walks the row set, breaking pages by the height of
 * the coming ticket. The cursor of rows_ is shared state: the field readers and drawing methods
 * use the row it stands on, so a method that moves it must leave it where its caller expects. Side
 * queries for buy-out and treaty repo reuse data_, and their figures pass to the drawing through
 * BuyOut and Treaty. BeginCanvas has to run before anything is measured, drawn or sorted into
 * kinds.
 */
#include "bank/inquiry/banktradelistprinter.h"

#include "framework/data/common/refnames.h"
#include "framework/ui/controls/kwprinter.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>

#include <cmath>

namespace bank {

namespace {

const QString kTitle = QStringLiteral("银行间交易单");
// Shown in the fund or combination column of a mortgage row that was merged from rows differing in
// that value; WriteMerged marks such a row with 0.
const QString kMixed = QStringLiteral("混合");
// Takes the place of the first leg's values on a treaty repo ticket while FirstLegAbsent is set.
const QString kNA = QStringLiteral("N/A");
const QLatin1StringView kSection("OutMarket");

// Skip has no ticket and so yields an empty subtitle. A new kind needs a case here, in BlockHeight
// and in PrintOn's drawing switch.
QString Subtitle(TTicketKind Kind)
{
    switch (Kind) {
    case TTicketKind::Bond:
        return QStringLiteral("债券买卖交易单");
    case TTicketKind::Pledged:
        return QStringLiteral("质押式回购交易单");
    case TTicketKind::BuyOut:
        return QStringLiteral("买断式回购交易单");
    case TTicketKind::Treaty:
        return QStringLiteral("协议回购交易单");
    case TTicketKind::Lending:
        return QStringLiteral("信用拆借交易单");
    case TTicketKind::Skip:
        break;
    }
    return QString();
}

// The value is trimmed because callers compare it with exact texts such as "0" or "2"; padding
// would otherwise make a setting miss its case.
QString OperatorParam(const char* Key, const char* Default)
{
    QString v;
    GetOperatorParam(kSection, QLatin1String(Key), QLatin1String(Default), v);
    return v.trimmed();
}

QString Num(double V, int Decimals)
{
    return GroupedNumber(V, Decimals);
}

QString DateText(int V)
{
    return FormatIntDateText(QString::number(V));
}

// A blank code returns an empty text without asking the dictionary, which leaves the cell empty,
// as Cells4 draws nothing for an empty value.
QString SettleTypeText(const QString& Code)
{
    return Code.trimmed().isEmpty() ? QString() : DictionaryName(40334, Code.trimmed(), TNameFallback::Code);
}

// Compares without trimming, so pass a value read through Text, which trims. An empty or other
// code prints as a dash.
QString ClearTypeText(const QString& Code)
{
    if (Code == QLatin1String("1"))
        return QStringLiteral("全额结算");
    if (Code == QLatin1String("2"))
        return QStringLiteral("净额结算");
    return QStringLiteral("-");
}

// Integers of the print row go into the leg queries as numbers, never as text.
QString IntArg(const QString& Text)
{
    // Text that is not a whole number becomes 0, since toLongLong returns 0 on failure: " 123 "
    // gives "123", while "" and "12a" give "0". The query then looks for number 0 instead of
    // failing on its syntax.
    return QString::number(Text.trimmed().toLongLong());
}

}  // namespace

QString TBankTradeListPrinter::ConfiguredPdfFile()
{
    return StationPdfPrinter();
}

QStringList TBankTradeListPrinter::InstalledPrinters()
{
    return StationPrinters();
}

// A failed query does not throw: the box shows the statement, queryOpened_ stays false, and Print
// later returns without printing. TreatyHgPrintMode decides in KindOfRow how class "f" rows print,
// and MorSumMode decides which mortgage rows are merged.
TBankTradeListPrinter::TBankTradeListPrinter(const QString& Sql) : printSql_(Sql)
{
    FirstLegAbsent = false;
    data_ = std::make_unique<TKwDataSet>();
    InitPageSettings();
    queryOpened_ = OpenPrintQuery(Sql);
    if (!queryOpened_)
        ShowErrorBox(QStringLiteral("qryPrint报错：出错Sql:\n") + Sql);
    TreatyHgPrintMode = OperatorParam("TreatyHgPrintMode", "0");
    MorSumMode = OperatorParam("MorSumMode", "0");
}

TBankTradeListPrinter::~TBankTradeListPrinter() = default;

// The margins are in units of the paint device, as they are used unscaled as painter coordinates.
// The print time is taken once here, so the footers of a long document show the same time.
void TBankTradeListPrinter::InitPageSettings()
{
    LeftMargin = 50;
    TopMargin = 100;
    pledgedStarted_ = false;
    treatyStarted_ = false;
    PrintTimeText = GetServerDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // "宋体" stands for the installed CJK face; GB2312 is what that face covers.
    smallFont_ = QFont(QStringLiteral("宋体"));
    smallFont_.setPointSize(9);
    bodyFont_ = smallFont_;
    bodyFont_.setPointSize(12);
}

// The field positions can be looked up only once the query is open, so FindFields runs after
// success and the cached positions belong to this row set.
bool TBankTradeListPrinter::OpenPrintQuery(const QString& Sql)
{
    rows_ = std::make_unique<TKwDataSet>();
    rows_->SetUpdaterMode(TLSUpdaterMode::apUserProgram);
    const bool ok = RunDataQuery(rows_.get(), Sql);
    if (ok)
        FindFields();
    return ok;
}

// Reports a KwError as false and leaves the message to the caller, which knows the wording to
// show. Other exceptions pass through. The data set is closed first, so results of its previous
// query are gone even when the new one fails; copy out what is still needed before calling.
bool TBankTradeListPrinter::RunDataQuery(TKwDataSet* DataSet, const QString& Sql)
{
    try {
        DataSet->Close();
        DataSet->SetSQLText(Sql);
        DataSet->Open();
        return true;
    } catch (const KwError&) {
        return false;
    }
}

// A field the query lacks reads as empty instead of raising an error, so a ticket still prints
// with that cell blank. The value comes from the cursor's row.
QString TBankTradeListPrinter::Text(const char* Field) const
{
    TKwField* f = rows_->FindField(QLatin1String(Field));
    return f ? f->AsString().trimmed() : QString();
}

double TBankTradeListPrinter::Float(const char* Field) const
{
    TKwField* f = rows_->FindField(QLatin1String(Field));
    return f ? f->AsFloat() : 0.0;
}

// A missing field reads as 0, and 0 can carry meaning: DrawMortgageTable takes 0 in fundid or
// combiid as mixed, so the print query has to supply both.
int TBankTradeListPrinter::Int(const char* Field) const
{
    TKwField* f = rows_->FindField(QLatin1String(Field));
    return f ? static_cast<int>(f->AsInteger()) : 0;
}

// The order of the tests matters. Class "f" is a treaty repo only under TreatyHgPrintMode "0";
// under another mode it falls through to the direction tests like an ordinary trade. Needs
// businessDate_, which BeginCanvas sets.
TTicketKind TBankTradeListPrinter::KindOfRow() const
{
    const QString busin = Text("c_busin_class");
    if (busin == QLatin1String("f") && TreatyHgPrintMode == QLatin1String("0"))
        return TTicketKind::Treaty;
    if (busin == QLatin1String("O"))
        return TTicketKind::BuyOut;
    if (busin == QLatin1String("Z"))
        return TTicketKind::Lending;
    const QString dir = Text("c_entrust_direction");
    if (dir == QLatin1String("3") || dir == QLatin1String("4") || dir == QLatin1String("B")) {
        // Reached by class "f" rows only when treaty tickets are switched off. Such a row prints
        // as a bond ticket if it begins on the business date and is passed over otherwise.
        if (busin == QLatin1String("f") && Int("l_begin_date") != businessDate_)
            return TTicketKind::Skip;
        return TTicketKind::Bond;
    }
    // The fallback: a class or direction not caught above is laid out as a pledged repo and takes
    // part in the merging.
    return TTicketKind::Pledged;
}

// Stores the column positions once, because grouping and merging read them for many rows. The
// names must stand in the order of the constants that index fields_ (kNo first, kTrade last);
// swapping two would silently compare or add up the wrong columns. A missing column is kept as -1.
void TBankTradeListPrinter::FindFields()
{
    static const char* const names[kFieldCount] = {
        "l_daily_instruction_no", "c_entrust_direction", "l_basecombi_id",  "c_invest_type", "l_repofund_id",
        "l_repocombi_id",         "vc_repo_bond_code",   "en_face_balance", "en_repo_ratio", "en_repo_trade_balance"};
    for (int k = 0; k < kFieldCount; ++k) {
        TKwField* f = rows_->FindField(QLatin1String(names[k]));
        fields_[k] = f ? f->Index() : -1;
    }
}

// Compared as stored, without making texts: the merge runs over every pair of a group's rows.
bool TBankTradeListPrinter::SameValue(int RowA, int RowB, int Field) const
{
    // A column missing from the query counts as equal, so it does not split a group.
    const int f = fields_[Field];
    if (f < 0)
        return true;
    QByteArrayView a, b;
    // Stored bytes are compared only if both rows can give them; otherwise both sides fall back to
    // text, so bytes are not compared with text. Trimming keeps padded and unpadded values equal.
    if (rows_->StoredBytesAt(RowA, f, a) && rows_->StoredBytesAt(RowB, f, b))
        return a.trimmed() == b.trimmed();
    return rows_->TextAt(RowA, f).trimmed() == rows_->TextAt(RowB, f).trimmed();
}

// Two rows belong to one pledged ticket if instruction number, direction, combination and
// investment type agree. The callers test runs of neighbouring rows, so the print query must
// deliver the rows of a ticket next to each other; a stray row would start a ticket of its own.
bool TBankTradeListPrinter::SameGroup(int RowA, int RowB) const
{
    return SameValue(RowA, RowB, kNo) && SameValue(RowA, RowB, kDir) && SameValue(RowA, RowB, kCombi) &&
           SameValue(RowA, RowB, kInvest);
}

// A setting other than "0", "1" or "2" gives -1, which Matches treats as no merging at all, so
// each mortgage row is printed by itself.
int TBankTradeListPrinter::MergeMode() const
{
    return MorSumMode == QLatin1String("0")   ? 0
           : MorSumMode == QLatin1String("1") ? 1
           : MorSumMode == QLatin1String("2") ? 2
                                              : -1;
}

// Reads by position and leaves the cursor alone. Absent columns give 0 or an empty bond. The bond
// code is kept as trimmed bytes, which makes the many comparisons in Matches cheap.
TBankTradeListPrinter::TMortgageRow TBankTradeListPrinter::ReadMortgageRow(int Row) const
{
    const auto number = [this, Row](int Field) {
        return fields_[Field] < 0 ? 0.0 : rows_->ValueAt(Row, fields_[Field]).toDouble();
    };
    TMortgageRow r;
    QByteArrayView bond;
    if (fields_[kBond] >= 0 && rows_->StoredBytesAt(Row, fields_[kBond], bond))
        r.Bond = bond.trimmed().toByteArray();
    else if (fields_[kBond] >= 0)
        r.Bond = rows_->TextAt(Row, fields_[kBond]).trimmed().toUtf8();
    r.Fund = static_cast<int>(number(kRepoFund));
    r.Combi = static_cast<int>(number(kRepoCombi));
    r.Face = number(kFace);
    r.Ratio = number(kRatio);
    r.Trade = number(kTrade);
    return r;
}

// Whether a later row of the group merges into Here: "0" by fund, combination and bond, "1" by
// fund and bond, "2" by bond; any other mode merges nothing.
bool TBankTradeListPrinter::Matches(int Mode, const TMortgageRow& Here, const TMortgageRow& Row)
{
    // For example, rows with fund 5, bond A and combinations 7 and 8 match under mode 1 and mode 2
    // but not under mode 0.
    return Mode >= 0 && Here.Bond == Row.Bond && (Mode == 2 || Here.Fund == Row.Fund) &&
           (Mode != 0 || Here.Combi == Row.Combi);
}

// An id or ratio of 0 in M means mixed and stays 0 whatever follows. Ratios 80 and 80 keep 80, and
// a third row with 90 turns it to 0. The amounts are added up regardless. M must start with the
// values of the row being merged into, or that row's own amounts are lost.
void TBankTradeListPrinter::MergeInto(RMergedMortgage& M, const TMortgageRow& Row)
{
    if (M.FundId != 0 && M.FundId != Row.Fund)
        M.FundId = 0;
    if (M.CombiId != 0 && M.CombiId != Row.Combi)
        M.CombiId = 0;
    if (!FloatEqual(M.Ratio, 0) && !FloatEqual(M.Ratio, Row.Ratio))
        M.Ratio = 0;
    M.FaceSum += Row.Face;
    M.TradeSum += Row.Trade;
}

// Rows deleted from the last to the first, so that the positions of the others hold.
void TBankTradeListPrinter::DeleteRows(const std::vector<int>& Descending)
{
    // Positions in this class count from 0 while SetRecNo counts from 1, hence the added 1. The
    // cursor ends up wherever the last deletion leaves it, so callers set it again.
    for (int row : Descending) {
        rows_->SetRecNo(row + 1);
        rows_->Delete();
    }
}

// Merges later rows of the group into the current one and deletes them, but changes only M, not
// the current row's fields. M must hold the current row's values on entry, and a true result tells
// the caller that M now differs and needs WriteMerged.
bool TBankTradeListPrinter::MergeMortgageRows(RMergedMortgage& M)
{
    TKwDataSet* ds = rows_.get();
    const int mode = MergeMode(), here = ds->RecNo() - 1;
    const TMortgageRow current = ReadMortgageRow(here);
    std::vector<int> merged;
    for (int row = here + 1; mode >= 0 && row < ds->RecordCount() && SameGroup(here, row); ++row) {
        const TMortgageRow r = ReadMortgageRow(row);
        if (!Matches(mode, current, r))
            continue;
        MergeInto(M, r);
        // Inserting at the front turns the ascending scan into the descending list that DeleteRows
        // needs.
        merged.insert(merged.begin(), row);
    }
    ds->BeginUpdate();
    DeleteRows(merged);
    ds->EndUpdate();
    // The deleted rows all lay below the current one, so its position still holds.
    ds->SetRecNo(here + 1);
    return !merged.empty();
}

// Writes to the cursor's row. The mixed mark goes into fundid and combiid, while l_repofund_id and
// l_repocombi_id keep the first row's ids; the drawing tests the former and takes names from the
// latter. Ids that are not mixed are left untouched.
void TBankTradeListPrinter::WriteMerged(const RMergedMortgage& M)
{
    TKwDataSet* ds = rows_.get();
    ds->Edit();
    if (M.FundId == 0)
        ds->FieldByName(QStringLiteral("fundid")).SetValue(0);
    if (M.CombiId == 0)
        ds->FieldByName(QStringLiteral("combiid")).SetValue(0);
    ds->FieldByName(QStringLiteral("en_face_balance")).SetValue(M.FaceSum);
    ds->FieldByName(QStringLiteral("en_repo_ratio")).SetValue(M.Ratio);
    ds->FieldByName(QStringLiteral("en_repo_trade_balance")).SetValue(M.TradeSum);
    ds->Post();
}

// Looks forward only, so the cursor must stand on the first row of the group. Returns the number
// of rows left after merging, which is the height of the mortgage table. On a group merged before,
// it finds nothing more to merge and simply counts.
int TBankTradeListPrinter::WalkPledgedGroup()
{
    const int first = rows_->RecNo() - 1;
    int end = first;
    while (end < rows_->RecordCount() && SameGroup(first, end))
        ++end;
    return WalkGroup(first, end);
}

// Works out the merge in memory, then writes it to the row set in one go, and returns how many
// rows remain. With First 4 and bonds A, B, A under mode 2, row 4 takes in row 6: one edit at 4,
// one deletion at 6, result 2. Ends with the cursor on First.
int TBankTradeListPrinter::WalkGroup(int First, int End)
{
    TKwDataSet* ds = rows_.get();
    const int mode = MergeMode();
    // The group's rows read once; the walk goes by position, so that rows sharing every key
    // value but not merged are still told apart, and each row is visited once.
    std::vector<TMortgageRow> group;
    group.reserve(static_cast<size_t>(End - First));
    for (int row = First; row < End; ++row)
        group.push_back(ReadMortgageRow(row));
    std::vector<bool> gone(group.size(), false);
    std::vector<int> deleted;
    std::vector<std::pair<int, RMergedMortgage>> edits;
    int count = 0;
    // Rows already taken in by an earlier one are passed over, so the count covers the survivors
    // alone.
    for (size_t i = 0; i < group.size(); ++i) {
        if (gone[i])
            continue;
        ++count;
        const TMortgageRow& here = group[i];
        RMergedMortgage m{here.Fund, here.Combi, here.Face, here.Ratio, here.Trade};
        bool merged = false;
        // Candidates are compared with the row as it was read, not with m, whose ids may have
        // turned to 0 after a merge and would then stop matching.
        for (size_t j = i + 1; j < group.size(); ++j)
            if (!gone[j] && Matches(mode, here, group[j])) {
                MergeInto(m, group[j]);
                gone[j] = true;
                merged = true;
            }
        if (merged)
            edits.emplace_back(First + static_cast<int>(i), m);
    }
    // The test j-- > 0 checks before it counts down, so the body sees the last index down to 0
    // without the unsigned value wrapping inside the loop.
    for (size_t j = group.size(); j-- > 0;)
        if (gone[j])
            deleted.push_back(First + static_cast<int>(j));
    // Edits come before deletions because both use the positions as first read. With bonds A, A,
    // B, B the edits are at rows 0 and 2 and the deletions at 3 and 1; deleting first would move
    // the B row from 2 to 1 and the edit would hit the wrong row.
    ds->BeginUpdate();
    for (const auto& [row, m] : edits) {
        ds->SetRecNo(row + 1);
        WriteMerged(m);
    }
    DeleteRows(deleted);
    ds->EndUpdate();
    ds->SetRecNo(First + 1);
    return count;
}

// Splits the rows into runs of equal group values and merges the pledged ones. The kind of a group
// is taken from its first row.
void TBankTradeListPrinter::MergePledgedGroups()
{
    TKwDataSet* ds = rows_.get();
    std::vector<int> starts;
    for (int row = 0; row < ds->RecordCount(); ++row)
        if (row == 0 || !SameGroup(row - 1, row))
            starts.push_back(row);
    // The closing entry gives the last group its end, as group k covers starts[k] up to but not
    // including starts[k + 1]. Without rows it is the sole entry, and the loop below does not run.
    starts.push_back(ds->RecordCount());
    // From the last group up: a deleted row then moves only the merged rows below it, not every
    // row of the groups still to come, and the groups above keep their places.
    for (size_t k = starts.size() - 1; k-- > 0;) {
        // KindOfRow reads the cursor's row, so the cursor has to move to the group before the
        // test.
        ds->SetRecNo(starts[k] + 1);
        if (KindOfRow() == TTicketKind::Pledged)
            WalkGroup(starts[k], starts[k + 1]);
    }
    ds->First();
}

// Loads the figures of both legs of a buy-out repo into BuyOut. Directions 3 and 4 mark the first
// leg and c and d the second; the sums with case put both legs on one result row. Returns false
// after showing the failing statement, and PrintOn then stops its walk.
bool TBankTradeListPrinter::LoadBuyOutInfo(const QString& InstructionNo, const QString& ModifyIndex, const QString& Date)
{
    const QString no = IntArg(InstructionNo), modify = IntArg(ModifyIndex), date = IntArg(Date);
    const QString legs = QStringLiteral(
                             "select sum(case when b.c_entrust_direction in ('3','4') then b.en_price1 else 0 end) "
                             "en_first_price, sum(case when b.c_entrust_direction in ('c','d') then b.en_price1 else 0 "
                             "end) en_second_price, sum(case when b.c_entrust_direction in ('3','4') then b.en_interest "
                             "else 0 end) en_first_interest, sum(case when b.c_entrust_direction in ('c','d') then "
                             "b.en_interest else 0 end) en_second_interest, b.vc_inter_code from tinstruction a, "
                             "tinstructionstock b where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                             "a.l_index_daily_modify = b.l_index_daily_modify and a.l_daily_instruction_no = %1 and "
                             "a.l_index_daily_modify = %2 and a.l_date = %3 and b.c_risk_influence_flag = '3' and "
                             "b.c_amount_balance_flag in ('3','5') group by b.l_fund_id, b.l_basecombi_id, "
                             "b.c_invest_type, b.vc_inter_code")
                             .arg(no, modify, date);
    if (!RunDataQuery(data_.get(), legs)) {
        ShowErrorBox(QStringLiteral("报错，出错Sql:\n") + legs);
        return false;
    }
    // Cleared before reading, so that a query without rows does not leave the previous ticket's
    // prices here.
    ClearBuyOutInfo();
    // The query gives a row for each fund, combination, investment type and bond; the ticket has
    // room for one bond, and the first row supplies it.
    if (!data_->IsEmpty()) {
        data_->First();
        BuyOut.FirstNetPrice = data_->FieldByName(QStringLiteral("en_first_price")).AsFloat();
        BuyOut.SecondNetPrice = data_->FieldByName(QStringLiteral("en_second_price")).AsFloat();
        BuyOut.FirstInterest = data_->FieldByName(QStringLiteral("en_first_interest")).AsFloat();
        BuyOut.SecondInterest = data_->FieldByName(QStringLiteral("en_second_interest")).AsFloat();
        BuyOut.InterCode = data_->FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed();
    }
    const QString face = QStringLiteral("select sum(l_amount) / 100 l_total_amount from tinstructionstock where "
                                        "l_daily_instruction_no = %1 and l_index_daily_modify = %2 and l_date = %3 and "
                                        "c_entrust_direction in ('3','4')")
                             .arg(no, modify, date);
    if (!RunDataQuery(data_.get(), face)) {
        ShowErrorBox(QStringLiteral("报错，出错Sql:\n") + face);
        return false;
    }
    // A sum without grouping returns one row even when nothing matches, so there is a row to read
    // here.
    BuyOut.FaceAmount = data_->FieldByName(QStringLiteral("l_total_amount")).AsFloat();
    // Prices are per 100 yuan of face and FaceAmount is in units of 10,000 yuan, which hold 100
    // such lots, hence the factor 100. With l_amount 100000 the face is 1000; net price 99.5 plus
    // interest 0.5 gives 100 * 1000 * 100 = 10,000,000 yuan.
    BuyOut.FirstSettleBalance = (BuyOut.FirstNetPrice + BuyOut.FirstInterest) * BuyOut.FaceAmount * 100;
    BuyOut.SecondSettleBalance = (BuyOut.SecondNetPrice + BuyOut.SecondInterest) * BuyOut.FaceAmount * 100;
    return true;
}

// Fills Treaty according to how many different directions the instruction has among legs beginning
// at or after sf_init_date. One means that just the second leg is left, two that both are there;
// another count leaves the cleared values, and the ticket still prints. False comes only from a
// failed query, whose statement has then been shown.
bool TBankTradeListPrinter::LoadTreatyHGInfo(const QString& InstructionNo, const QString& ModifyIndex, const QString& Date)
{
    const QString no = IntArg(InstructionNo), modify = IntArg(ModifyIndex), date = IntArg(Date);
    const auto fail = [](const QString& Sql) {
        ShowErrorBox(QStringLiteral("报错，出错Sql:\n") + Sql);
        return false;
    };
    const QString count = QStringLiteral("select distinct c_entrust_direction from tinstructionstock where "
                                         "l_daily_instruction_no = %1 and l_index_daily_modify = %2 and l_begin_date >= "
                                         "sf_init_date")
                              .arg(no, modify);
    if (!RunDataQuery(data_.get(), count))
        return fail(count);
    // Kept in a variable because data_ is reused by the queries below.
    const int legs = data_->RecordCount();
    // A count the ticket cannot show leaves no values of the ticket before.
    ClearTreatyHGInfo();
    FirstLegAbsent = false;
    if (legs == 1) {
        // Makes DrawTreatyRepoTicket print N/A for the first leg's values.
        FirstLegAbsent = true;
        // With one leg left, the print row's first-settlement columns describe that leg, so they
        // fill the second side of the ticket.
        Treaty.SecondNetPrice = Float("en_first_net_price");
        Treaty.SecondInterest = Float("en_first_settle_interest");
        Treaty.SecondSettleType = Text("c_first_settle_type");
        Treaty.SecondSettleDate = Int("l_first_settle_date");
        const QString face = QStringLiteral("select sum(l_amount) / 100 l_total_amount from tinstructionstock where "
                                            "l_daily_instruction_no = %1 and l_index_daily_modify = %2 and l_date = %3")
                                 .arg(no, modify, date);
        if (!RunDataQuery(data_.get(), face))
            return fail(face);
        Treaty.FaceAmount = data_->FieldByName(QStringLiteral("l_total_amount")).AsFloat();
        Treaty.SecondSettleBalance = (Treaty.SecondNetPrice + Treaty.SecondInterest) * Treaty.FaceAmount * 100;
        // Direction, days and rate come from the detail record that names this instruction as its
        // end, since the repo was opened under another number. The rate is stored as a fraction:
        // 0.025 becomes 2.5 for the percent cell. If no record is found, the three stay cleared.
        const QString detail = QStringLiteral(
                                   "select c_entrust_direction, l_hg_days, en_hg_ratio from ttreatyhgdetail where "
                                   "l_end_daily_instruction_no = %1")
                                   .arg(no);
        if (!RunDataQuery(data_.get(), detail))
            return fail(detail);
        if (!data_->IsEmpty()) {
            data_->First();
            Treaty.Direction = data_->FieldByName(QStringLiteral("c_entrust_direction")).AsString().trimmed();
            Treaty.HgDays = static_cast<int>(data_->FieldByName(QStringLiteral("l_hg_days")).AsInteger());
            Treaty.Rate = data_->FieldByName(QStringLiteral("en_hg_ratio")).AsFloat() * 100;
        }
        return true;
    }
    if (legs != 2)
        return true;
    // Builds the same statement for either leg; only the direction condition changes. The max
    // calls reduce the joined rows to one value, while the settlement balance is summed row by row
    // at each row's own price. It uses l_amount undivided, so it needs no factor of 100: 100000 at
    // 100.5 gives 10,050,000.
    const auto leg = [&](bool First) {
        // The first leg is the buyer's '4' of a lender's ('1') repo and '3' otherwise.
        const QString onLend = First ? QStringLiteral("'4'") : QStringLiteral("'3'");
        const QString otherwise = First ? QStringLiteral("'3'") : QStringLiteral("'4'");
        return QStringLiteral(
                   "select sum(a.l_amount) / 100 l_total_amount, max(b.en_hg_ratio * 100) en_hg_ratio, "
                   "max(a.en_price1) en_price1, max(a.en_interest) en_interest, max(a.l_first_settle_date) "
                   "l_first_settle_date, max(a.c_first_settle_type) c_first_settle_type, max(b.l_hg_days) l_hg_days, "
                   "max(b.c_entrust_direction) c_entrust_direction, sum((a.en_price1 + a.en_interest) * a.l_amount) "
                   "en_settle_balance from tinstructionstock a, ttreatyhgdetail b, tinstruction c where "
                   "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
                   "b.l_index_daily_modify and a.l_daily_instruction_no = c.l_daily_instruction_no and "
                   "a.l_index_daily_modify = c.l_index_daily_modify and a.l_date = c.l_date and c.l_direct_date = "
                   "b.l_date and a.l_daily_instruction_no = %1 and a.l_index_daily_modify = %2 and a.l_date = %3 and "
                   "a.c_entrust_direction = (case when b.c_entrust_direction = '1' then %4 else %5 end)")
            .arg(no, modify, date, onLend, otherwise);
    };
    // Reads from whatever data_ holds at the moment, so the first leg's values must all be copied
    // before the second query replaces them.
    const auto f = [this](const char* name) { return data_->FieldByName(QLatin1String(name)); };
    const QString first = leg(true);
    if (!RunDataQuery(data_.get(), first))
        return fail(first);
    Treaty.FaceAmount = f("l_total_amount").AsFloat();
    Treaty.Rate = f("en_hg_ratio").AsFloat();
    Treaty.HgDays = static_cast<int>(f("l_hg_days").AsInteger());
    Treaty.Direction = f("c_entrust_direction").AsString().trimmed();
    Treaty.FirstNetPrice = f("en_price1").AsFloat();
    Treaty.FirstInterest = f("en_interest").AsFloat();
    Treaty.FirstSettleBalance = f("en_settle_balance").AsFloat();
    Treaty.FirstSettleType = f("c_first_settle_type").AsString().trimmed();
    Treaty.FirstSettleDate = static_cast<int>(f("l_first_settle_date").AsInteger());
    const QString second = leg(false);
    if (!RunDataQuery(data_.get(), second))
        return fail(second);
    Treaty.SecondNetPrice = f("en_price1").AsFloat();
    Treaty.SecondInterest = f("en_interest").AsFloat();
    Treaty.SecondSettleBalance = f("en_settle_balance").AsFloat();
    // Each leg carries its own settlement in the columns named first, so the second leg's type and
    // date are read from the same column names.
    Treaty.SecondSettleType = f("c_first_settle_type").AsString().trimmed();
    Treaty.SecondSettleDate = static_cast<int>(f("l_first_settle_date").AsInteger());
    return true;
}

// Heights in rows, used to decide page breaks, so they must follow the drawing methods. A pledged
// ticket has 9 head rows, 1 headings row, its mortgage rows and 2 closing rows: 5 mortgage rows
// make 17. The page header is not included.
int TBankTradeListPrinter::BlockHeight(TTicketKind Kind, int MortgageRows) const
{
    switch (Kind) {
    case TTicketKind::Bond:
    case TTicketKind::BuyOut:
    case TTicketKind::Treaty:
        return 11 * RowHeight;
    case TTicketKind::Pledged:
        return (12 + MortgageRows) * RowHeight;
    case TTicketKind::Lending:
        return 8 * RowHeight;
    case TTicketKind::Skip:
        break;
    }
    return 0;
}

void TBankTradeListPrinter::Print()
{
    if (InstalledPrinters().isEmpty()) {
        ShowInfoBox(QStringLiteral("您没有安装打印机，请安装后再打印！"), QStringLiteral("提示"));
        return;
    }
    // Nothing to print: the error box of the query was shown at construction.
    if (!queryOpened_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = ConfiguredPdfFile();
    // The PDF file is used only where Qt finds no printer and the station has a file configured;
    // otherwise the dialog works on a real printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty() && !pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    // The dialog can change paper and resolution, so page sizes are taken afterwards, in
    // BeginCanvas.
    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("dlgPrintSetup"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setDocName(kTitle);
    // The page break is handed in as a function because a QPaintDevice has no newPage of its own,
    // which keeps PrintOn usable for other devices.
    PrintOn(&printer, [&printer] { return printer.newPage(); });
}

void TBankTradeListPrinter::BeginCanvas(QPainter* Canvas)
{
    canvas_ = Canvas;
    QPaintDevice* dev = Canvas->device();
    // The width and height inside the margins; the footer is drawn just below this height, in the
    // bottom margin.
    PrintWidth = dev->width() - 2 * LeftMargin;
    PrintHeight = dev->height() - 2 * TopMargin;
    canvas_->setFont(bodyFont_);
    // Measured on the device itself, since font metrics depend on its resolution. The 4 extra
    // units leave 2 above the text, where the cells start, and 2 below.
    RowHeight = QFontMetrics(bodyFont_, dev).height() + 4;
    // Qt treats width 0 as a one-pixel line, so without the minimum of 1 a heavy rule, one unit
    // wider, would look the same as a thin one.
    penWidth_ = std::max(1, canvas_->pen().width());
    businessDate_ = GetBusinessDate();
}

// Draws the whole document on Device, calling NewPage between pages. Throws KwError if the painter
// cannot start. A failed side query ends the walk early, and the last page still gets its footer.
void TBankTradeListPrinter::PrintOn(QPaintDevice* Device, const std::function<bool()>& NewPage)
{
    QPainter painter;
    if (!painter.begin(Device))
        throw KwError(QStringLiteral("打印机无法开始打印。"));
    // The document ends on every way out, an exception of the cache included.
    struct TEnd {
        QPainter& p;
        ~TEnd() { p.end(); }
    } end{painter};
    // Must precede the merge and the walk: KindOfRow compares with the business date set there,
    // and the page breaks need RowHeight and PrintHeight.
    BeginCanvas(&painter);
    PageNumber = 1;
    penX_ = LeftMargin;
    penY_ = TopMargin;
    headerPrinted_ = false;
    // The print query can return several rows for one treaty instruction, but its ticket is drawn
    // once from sums over them, so the keys already handled are remembered.
    QSet<QString> treatyKeys;
    // The footer belongs to the page being left, so it is drawn before the device moves on and
    // before the page number goes up.
    const auto newPage = [&] {
        DrawPageFooter();
        NewPage();
        ++PageNumber;
        penX_ = LeftMargin;
        penY_ = TopMargin;
        headerPrinted_ = false;
    };
    // The subtitle comes from the first ticket on the page. Bond, lending and pledged tickets get
    // 25 more units of space under the header.
    const auto header = [this](TTicketKind Kind) {
        penY_ = DrawPageHeader(kTitle, Subtitle(Kind));
        if (Kind == TTicketKind::Bond || Kind == TTicketKind::Lending || Kind == TTicketKind::Pledged)
            penY_ += 25;
        headerPrinted_ = true;
    };
    const auto fill = [this] { return OperatorParam("FixPrintMode", "1") == QLatin1String("2"); };
    // The walk at each pledged ticket then finds its group merged already.
    MergePledgedGroups();
    rows_->First();
    while (!rows_->Eof()) {
        const TTicketKind kind = KindOfRow();
        if (kind == TTicketKind::Skip) {
            rows_->Next();
            continue;
        }
        int mortgage = 0;
        if (kind == TTicketKind::Treaty) {
            // The separators keep the parts apart: 1 with 23 and 12 with 3 would otherwise give
            // the same key.
            const QString key = Text("l_daily_instruction_no") + QLatin1Char(',') + Text("l_index_daily_modify") +
                                QLatin1Char(',') + Text("l_date") + QLatin1Char(';');
            if (treatyKeys.contains(key)) {
                rows_->Next();
                continue;
            }
            treatyKeys.insert(key);
        } else if (kind == TTicketKind::Pledged) {
            // Leaves the cursor on the group's first row, from which the ticket's head is read.
            // Drawing the table then moves it to the last row, so the single Next at the end of
            // the loop reaches the next group.
            mortgage = WalkPledgedGroup();
            mortgageRows_ = mortgage;
        }
        // A page without a ticket yet keeps a ticket taller than the page: it goes on over the
        // next pages instead of leaving this one blank.
        const bool freshPage = penY_ == TopMargin && !headerPrinted_;
        if (!freshPage && penY_ + BlockHeight(kind, mortgage) > TopMargin + PrintHeight)
            newPage();
        // The first treaty ticket and the first pledged ticket each begin a new page unless the
        // page is still empty, which separates them from the tickets before. For other kinds the
        // reference is bound but not used.
        bool& started = kind == TTicketKind::Treaty ? treatyStarted_ : pledgedStarted_;
        if (kind == TTicketKind::Treaty || kind == TTicketKind::Pledged) {
            if (!started && penY_ != TopMargin)
                newPage();
            started = true;
        }
        if (!headerPrinted_)
            header(kind);
        const QString no = Text("l_daily_instruction_no"), modify = Text("l_index_daily_modify"), date = Text("l_date");
        // Loaded before drawing, as the ticket reads BuyOut and, for a treaty repo, Treaty. On
        // failure the walk ends and the tickets drawn so far are kept.
        if (kind == TTicketKind::BuyOut && !LoadBuyOutInfo(no, modify, date))
            break;
        if (kind == TTicketKind::Treaty && !LoadTreatyHGInfo(no, modify, date))
            break;
        const bool solo = kind == TTicketKind::Pledged && OperatorParam("HGSoloPrint", "1") == QLatin1String("2");
        // Tested again because the header has moved penY_ down since the first test. This also
        // catches a ticket that would fit the empty page but not the space left under the header.
        if (kind == TTicketKind::Pledged && penY_ + BlockHeight(kind, mortgage) > TopMargin + PrintHeight) {
            // Taller than the page: its table goes on over the next pages under its headings.
            const int bottom = DrawPledgedRepoPages(mortgage, [&] {
                newPage();
                header(TTicketKind::Pledged);
            });
            // DrawPledgedRepoPages returns the bottom of the ticket, so just the gap is added
            // here, not the height as below.
            penY_ = solo || fill() ? bottom + PrintHeight + TopMargin + 10
                                   : bottom + static_cast<int>(std::trunc(1.5 * TopMargin));
            rows_->Next();
            continue;
        }
        switch (kind) {
        case TTicketKind::Bond:
            DrawBondTicket(penX_, penY_);
            break;
        case TTicketKind::Pledged:
            DrawPledgedRepoTicket(penX_, penY_, mortgage);
            break;
        case TTicketKind::BuyOut:
            DrawBuyOutTicket(penX_, penY_);
            break;
        case TTicketKind::Treaty:
            DrawTreatyRepoTicket(penX_, penY_);
            break;
        case TTicketKind::Lending:
            DrawCreditLendingTicket(penX_, penY_);
            break;
        case TTicketKind::Skip:
            break;
        }
        // Moving the pen by more than a page makes the fit test fail for the next ticket, which
        // gives it a new page. This is how one ticket per page is done, without an empty page
        // after the last one.
        if (solo || fill())
            penY_ += PrintHeight + TopMargin + 10;
        else if (kind == TTicketKind::Pledged)
            penY_ += static_cast<int>(std::trunc(1.5 * TopMargin)) + 12 * RowHeight + mortgage * RowHeight;
        else
            penY_ += static_cast<int>(std::trunc(1.5 * TopMargin)) + BlockHeight(kind, 0);
        rows_->Next();
    }
    // newPage covers the pages before, so the last page gets its footer here. A query without rows
    // therefore gives one page with a footer alone.
    DrawPageFooter();
}

int TBankTradeListPrinter::TextWidth(const QString& S) const
{
    return QFontMetrics(canvas_->font(), canvas_->device()).horizontalAdvance(S);
}

void TBankTradeListPrinter::TextOut(int X, int Y, const QString& S)
{
    // The text's top sits on Y, as the ticket's rows are measured.
    canvas_->drawText(X, Y + QFontMetrics(canvas_->font(), canvas_->device()).ascent(), S);
}

// Draws from the top margin whatever penY_ is, so it belongs on a page still empty. The title is 8
// points larger than the current font, which must be the body font on entry: 12 becomes 20, then
// goes back for the subtitle. Returns the first free position below the header and leaves the body
// font set.
int TBankTradeListPrinter::DrawPageHeader(const QString& Title, const QString& SubTitle)
{
    QFont big = canvas_->font();
    big.setPointSize(big.pointSize() + 8);
    canvas_->setFont(big);
    const int titleHeight = QFontMetrics(big, canvas_->device()).height();
    TextOut(LeftMargin + (PrintWidth - TextWidth(Title)) / 2, TopMargin, Title);
    QFont normal = big;
    normal.setPointSize(big.pointSize() - 8);
    canvas_->setFont(normal);
    const int subHeight = QFontMetrics(normal, canvas_->device()).height();
    TextOut(LeftMargin + (PrintWidth - TextWidth(SubTitle)) / 2, TopMargin + titleHeight, SubTitle);
    const int y = TopMargin + titleHeight + subHeight + 10;
    canvas_->setFont(smallFont_);
    TextOut(LeftMargin + 50, y, QStringLiteral("成交日期:") + DateText(GetBusinessDate()));
    QString op;
    GetCurrentOperatorNo(op);
    const QString trader = QStringLiteral("交易员:") + OperatorName(op, TNameFallback::Code);
    TextOut(LeftMargin + PrintWidth - 50 - TextWidth(trader), y, trader);
    const int next = y + QFontMetrics(smallFont_, canvas_->device()).height();
    canvas_->setFont(bodyFont_);
    return next;
}

// Sits 2 units below the print area, so tickets kept inside the area do not touch it. The body
// font is put back because the ticket texts are drawn with whatever font the canvas has.
void TBankTradeListPrinter::DrawPageFooter()
{
    canvas_->setFont(smallFont_);
    const int y = TopMargin + PrintHeight + 2;
    const QString page = QStringLiteral("第 ") + QString::number(PageNumber) + QStringLiteral(" 页");
    TextOut(LeftMargin + (PrintWidth - TextWidth(page)) / 2, y, page);
    const QString when = QStringLiteral("打印日期：") + PrintTimeText;
    TextOut(LeftMargin + PrintWidth - TextWidth(when), y, when);
    canvas_->setFont(bodyFont_);
}

void TBankTradeListPrinter::HLine(int X, int Y, int Width, bool Heavy)
{
    canvas_->setPen(QPen(Qt::black, Heavy ? penWidth_ + 1 : penWidth_));
    canvas_->drawLine(X, Y, X + Width, Y);
}

void TBankTradeListPrinter::VLine(int X, int Y1, int Y2, bool Heavy)
{
    canvas_->setPen(QPen(Qt::black, Heavy ? penWidth_ + 1 : penWidth_));
    canvas_->drawLine(X, Y1, X, Y2);
}

// Draws two label and value pairs on a grid of four equal columns. Labels end at a separator and
// values start 2 units after it: with X 0 and PrintWidth 8000, L1 ends at 2000, V1 starts at 2002,
// L2 ends at 6000 and V2 starts at 6002. Empty texts are left out. Nothing is clipped, so a long
// value runs into the next cell.
void TBankTradeListPrinter::Cells4(int X, int Y, int Row, const QString& L1, const QString& V1, const QString& L2,
                                   const QString& V2)
{
    const int q = PrintWidth / 4;
    colWidth_ = q;
    const int y = Y + Row * RowHeight + 2;
    if (!L1.isEmpty())
        TextOut(X + q - TextWidth(L1), y, L1);
    if (!V1.isEmpty())
        TextOut(X + q + 2, y, V1);
    if (!L2.isEmpty())
        TextOut(X + 3 * q - TextWidth(L2), y, L2);
    if (!V2.isEmpty())
        TextOut(X + 3 * q + 2, y, V2);
}

// LabelWidth must be where the caller draws the vertical rule of this row, a quarter of the width
// on bond tickets and a sixth on lending and pledged ones.
void TBankTradeListPrinter::RemarkRow(int X, int Y, int Row, int LabelWidth, const QString& Label, const QString& Value)
{
    const int y = Y + Row * RowHeight + 2;
    TextOut(X + LabelWidth - TextWidth(Label), y, Label);
    if (!Value.isEmpty())
        TextOut(X + LabelWidth + 2, y, Value);
}

// Outright and treaty repo tickets: Rows thin rules, heavy borders and three separators.
void TBankTradeListPrinter::FourCellGrid(int X, int Y, int Rows)
{
    const int q = PrintWidth / 4;
    for (int r = 0; r <= Rows; ++r)
        HLine(X, Y + r * RowHeight, PrintWidth, false);
    VLine(X, Y, Y + Rows * RowHeight, true);
    VLine(X + PrintWidth, Y, Y + Rows * RowHeight, true);
    for (int k = 1; k <= 3; ++k)
        VLine(X + k * q, Y, Y + Rows * RowHeight, false);
}

QString TBankTradeListPrinter::FundCaptionLabel() const
{
    return GetAccountCaption() + QStringLiteral("名称:");
}

void TBankTradeListPrinter::DrawBondTicket(int X, int Y)
{
    const int q = PrintWidth / 4, R = RowHeight;
    for (int r = 0; r <= 10; ++r)
        HLine(X, Y + r * R, PrintWidth, false);
    VLine(X, Y, Y + 11 * R, true);
    VLine(X + PrintWidth, Y, Y + 11 * R, true);
    VLine(X + q, Y, Y + 11 * R, false);
    // The second and third separators stop above the last row, so that the remark can use the full
    // width to the right of its label.
    VLine(X + 2 * q, Y, Y + 10 * R, false);
    VLine(X + 3 * q, Y, Y + 10 * R, false);
    // The heavy top rule goes over the thin one drawn in the loop, while the bottom rule at row 11
    // is drawn just here.
    HLine(X, Y, PrintWidth, true);
    HLine(X, Y + 11 * R, PrintWidth, true);

    const QString code = Text("vc_inter_code");
    Cells4(X, Y, 0, QStringLiteral("交易方向:"),
           DirectionName(QStringLiteral("5"), Text("c_entrust_direction"), TNameFallback::Empty), FundCaptionLabel(),
           FundName(Text("l_fund_id"), TNameFallback::Empty));
    Cells4(X, Y, 1, QStringLiteral("债券代码:"), StockReportCode(code), QStringLiteral("债券名称:"),
           StockName(code, TNameFallback::Empty));
    Cells4(X, Y, 2, QStringLiteral("净    价(元/百元面值):"), Num(Float("en_first_net_price"), 4),
           QStringLiteral("全    价(元/百元面值):"), Num(Float("en_full_price"), 4));
    Cells4(X, Y, 3, QStringLiteral("清算速度:"), QStringLiteral("T+") + Text("l_settle_speed"), QStringLiteral("交割日期:"),
           DateText(Int("l_first_settle_date")));
    const QString ytm = QStringLiteral("到期收益率(%):"), ytc = QStringLiteral("行权收益率(%):");
    // The print row holds one yield, to maturity when c_yield_ratio_type is "1" and to exercise
    // otherwise. With both columns wanted, a maturity yield gets a dash beside it, while an
    // exercise yield gets its maturity partner computed from the net price and settlement date.
    // With ProfitRatio 0, or a text that is no number, the stored yield alone is shown.
    const bool showBoth = OperatorParam("ProfitRatio", "1").toInt() != 0;
    const bool toMaturity = Text("c_yield_ratio_type") == QLatin1String("1");
    const QString profit4 = Num(Float("en_profit_ratio"), 4);
    if (showBoth && toMaturity)
        Cells4(X, Y, 4, ytm, profit4, ytc, QStringLiteral("-"));
    else if (showBoth)
        Cells4(X, Y, 4, ytm,
               Num(instructions::GetBondYield(code, Int("l_first_settle_date"), QStringLiteral("1"),
                                              Float("en_first_net_price")),
                   4),
               ytc, profit4);
    else if (toMaturity)
        Cells4(X, Y, 4, ytm, profit4, QString(), QString());
    else
        Cells4(X, Y, 4, QString(), QString(), ytc, profit4);
    Cells4(X, Y, 5, QStringLiteral("券面总额(万元):"), Num(Float("en_bond_face_balance"), 0),
           QStringLiteral("应计利息(元/百元面值):"), Num(Float("en_first_settle_interest"), 4));
    Cells4(X, Y, 6, QStringLiteral("净价金额(元):"), Num(Float("en_bond_net_balance"), 2), QStringLiteral("全价金额(元):"),
           Num(Float("en_bond_full_balance"), 2));
    Cells4(X, Y, 7, QStringLiteral("清算类型:"), ClearTypeText(Text("c_clear_type")), QStringLiteral("结算方式:"),
           SettleTypeText(Text("c_first_settle_type")));
    Cells4(X, Y, 8, QStringLiteral("交易对手:"), RivalCaption(Text("l_trade_rival_no")), QStringLiteral("指令序号:"),
           Text("l_daily_instruction_no"));
    Cells4(X, Y, 9, QStringLiteral("指令下达人:"), OperatorName(Text("l_direct_operator"), TNameFallback::Code), QString(),
           QString());
    RemarkRow(X, Y, 10, q, QStringLiteral("指令备注:"), Text("vc_summary"));
}

// Relies on LoadBuyOutInfo having run for this row. The repo's own code comes from the print row,
// the bond's code from BuyOut.
void TBankTradeListPrinter::DrawBuyOutTicket(int X, int Y)
{
    FourCellGrid(X, Y, 11);
    const QString code = Text("vc_inter_code");
    Cells4(X, Y, 0, QStringLiteral("交易方向:"),
           DirectionName(QStringLiteral("5"), Text("c_entrust_direction"), TNameFallback::Empty),
           QStringLiteral("交易对手:"), RivalCaption(Text("l_trade_rival_no")));
    Cells4(X, Y, 1, QStringLiteral("回购代码:"), StockReportCode(code), QStringLiteral("回购名称:"),
           StockName(code, TNameFallback::Empty));
    Cells4(X, Y, 2, QStringLiteral("债券代码:"), StockReportCode(BuyOut.InterCode), QStringLiteral("债券名称:"),
           StockName(BuyOut.InterCode, TNameFallback::Empty));
    Cells4(X, Y, 3, QStringLiteral("面额(万元):"), Num(BuyOut.FaceAmount, 4), QStringLiteral("回购利率(%):"),
           Num(Float("en_rate"), 4));
    Cells4(X, Y, 4, QStringLiteral("首期净价:"), Num(BuyOut.FirstNetPrice, 4), QStringLiteral("到期净价:"),
           Num(BuyOut.SecondNetPrice, 4));
    // The full price is net price plus interest, both per 100 yuan of face, the same sum that the
    // settlement balances are built on.
    Cells4(X, Y, 5, QStringLiteral("首期全价:"), Num(BuyOut.FirstNetPrice + BuyOut.FirstInterest, 4),
           QStringLiteral("到期全价:"), Num(BuyOut.SecondNetPrice + BuyOut.SecondInterest, 4));
    Cells4(X, Y, 6, QStringLiteral("首期结算方式:"), SettleTypeText(Text("c_first_settle_type")),
           QStringLiteral("到期结算方式:"), SettleTypeText(Text("c_second_settle_type")));
    Cells4(X, Y, 7, QStringLiteral("首期交割日:"), DateText(Int("l_first_settle_date")), QStringLiteral("到期交割日:"),
           DateText(Int("l_second_settle_date")));
    Cells4(X, Y, 8, QStringLiteral("首期结算金额:"), Num(BuyOut.FirstSettleBalance, 2), QStringLiteral("到期结算金额:"),
           Num(BuyOut.SecondSettleBalance, 2));
    Cells4(X, Y, 9, QStringLiteral("清算速度:"), QStringLiteral("T+") + Text("l_settle_speed"), QString(), QString());
    Cells4(X, Y, 10, QStringLiteral("指令序号:"), Text("l_daily_instruction_no"), FundCaptionLabel(),
           FundName(Text("l_fund_id"), TNameFallback::Empty));
}

void TBankTradeListPrinter::DrawTreatyRepoTicket(int X, int Y)
{
    FourCellGrid(X, Y, 11);
    const QString code = Text("vc_inter_code");
    // Wraps the values of the first leg alone; the second column is filled in both cases.
    const auto first = [this](const QString& V) { return FirstLegAbsent ? kNA : V; };
    const RTreatyHGInfo& t = Treaty;
    Cells4(X, Y, 0, QStringLiteral("交易方向:"), DictionaryName(60086, t.Direction, TNameFallback::Code),
           QStringLiteral("交易对手:"), RivalCaption(Text("l_trade_rival_no")));
    Cells4(X, Y, 1, QString(), QString(), QStringLiteral("回购天数:"), QString::number(t.HgDays));
    Cells4(X, Y, 2, QStringLiteral("债券代码:"), StockReportCode(code), QStringLiteral("债券名称:"),
           StockName(code, TNameFallback::Empty));
    Cells4(X, Y, 3, QStringLiteral("面额(万元):"), Num(t.FaceAmount, 4), QStringLiteral("回购利率(%):"), Num(t.Rate, 4));
    Cells4(X, Y, 4, QStringLiteral("首期净价:"), first(Num(t.FirstNetPrice, 4)), QStringLiteral("到期净价:"),
           Num(t.SecondNetPrice, 4));
    Cells4(X, Y, 5, QStringLiteral("首期全价:"), first(Num(t.FirstNetPrice + t.FirstInterest, 4)),
           QStringLiteral("到期全价:"), Num(t.SecondNetPrice + t.SecondInterest, 4));
    Cells4(X, Y, 6, QStringLiteral("首期结算方式:"), first(SettleTypeText(t.FirstSettleType)),
           QStringLiteral("到期结算方式:"), SettleTypeText(t.SecondSettleType));
    Cells4(X, Y, 7, QStringLiteral("首期交割日:"), first(DateText(t.FirstSettleDate)), QStringLiteral("到期交割日:"),
           DateText(t.SecondSettleDate));
    Cells4(X, Y, 8, QStringLiteral("首期结算金额:"), first(Num(t.FirstSettleBalance, 2)), QStringLiteral("到期结算金额:"),
           Num(t.SecondSettleBalance, 2));
    Cells4(X, Y, 9, QStringLiteral("清算速度:"), QStringLiteral("T+") + Text("l_settle_speed"), QStringLiteral("清算类型:"),
           ClearTypeText(Text("c_clear_type")));
    Cells4(X, Y, 10, QStringLiteral("指令序号:"), Text("l_daily_instruction_no"), FundCaptionLabel(),
           FundName(Text("l_fund_id"), TNameFallback::Empty));
}

void TBankTradeListPrinter::DrawCreditLendingTicket(int X, int Y)
{
    const int q = PrintWidth / 4, R = RowHeight;
    for (int r = 0; r <= 8; ++r)
        HLine(X, Y + r * R, PrintWidth, r == 0);
    VLine(X, Y, Y + 8 * R, true);
    VLine(X + PrintWidth, Y, Y + 8 * R, true);
    // The separators end above the remark row, which has its own rule at a sixth of the width.
    for (int k = 1; k <= 3; ++k)
        VLine(X + k * q, Y, Y + 7 * R, false);
    VLine(X + PrintWidth / 6, Y + 7 * R, Y + 8 * R, false);
    const QString code = Text("vc_inter_code");
    Cells4(X, Y, 0, QStringLiteral("拆借方向:"),
           DirectionName(QStringLiteral("5"), Text("c_entrust_direction"), TNameFallback::Empty), FundCaptionLabel(),
           FundName(Text("l_fund_id"), TNameFallback::Empty));
    Cells4(X, Y, 1, QStringLiteral("拆借代码:"), StockReportCode(code), QStringLiteral("拆借名称:"),
           StockName(code, TNameFallback::Empty));
    Cells4(X, Y, 2, QStringLiteral("拆借期限(天):"), Text("l_hg_days"), QStringLiteral("清算速度:"),
           QStringLiteral("T+") + Text("l_settle_speed"));
    Cells4(X, Y, 3, QStringLiteral("首次结算日:"), DateText(Int("l_first_settle_date")), QStringLiteral("交易对手:"),
           RivalCaption(Text("l_trade_rival_no")));
    Cells4(X, Y, 4, QStringLiteral("到期还款日:"), DateText(Int("l_second_settle_date")), QStringLiteral("拆借利率(%):"),
           Num(Float("en_rate"), 4));
    Cells4(X, Y, 5, QStringLiteral("到期还款金额(元):"), Num(Float("en_second_balance"), 2),
           QStringLiteral("成交总额(万元):"), Num(Float("en_balance"), 4));
    Cells4(X, Y, 6, QStringLiteral("指令序号:"), Text("l_daily_instruction_no"), QStringLiteral("指令下达人:"),
           OperatorName(Text("l_direct_operator"), TNameFallback::Code));
    RemarkRow(X, Y, 7, PrintWidth / 6, QStringLiteral("指令备注:"), Text("vc_summary"));
}

// Adds up the face of the group's rows from the cursor on, by position, so the cursor stays on the
// first row for the head. Rows with fund -1 carry no bond and are left out, just as the table
// leaves their bond cells empty.
double TBankTradeListPrinter::MortgageFace(int MortgageRows) const
{
    const int first = rows_->RecNo() - 1;
    double face = 0;
    for (int k = 0; k < MortgageRows && first + k < rows_->RecordCount(); ++k)
        if (rows_->ValueAt(first + k, fields_[kRepoFund]).toInt() != -1)
            face += rows_->ValueAt(first + k, fields_[kFace]).toDouble();
    return face;
}

// Must be taken while the cursor is on the group's first row; drawing the table moves it away.
TBankTradeListPrinter::TPledgedTail TBankTradeListPrinter::PledgedTail() const
{
    return {Text("l_daily_instruction_no"), OperatorName(Text("l_direct_operator"), TNameFallback::Code),
            Text("vc_summary")};
}

// Nine rows: eight of cells and a title row for the mortgage table, which the separators leave
// open. The rule under row 9 is also the top rule of the table that follows.
void TBankTradeListPrinter::DrawPledgedHead(int X, int Y, double Face)
{
    const int q = PrintWidth / 4, R = RowHeight;
    for (int r = 0; r <= 9; ++r)
        HLine(X, Y + r * R, PrintWidth, r == 0);
    VLine(X, Y, Y + 9 * R, true);
    VLine(X + PrintWidth, Y, Y + 9 * R, true);
    for (int k = 1; k <= 3; ++k)
        VLine(X + k * q, Y, Y + 8 * R, false);
    const QString code = Text("vc_inter_code");
    Cells4(X, Y, 0, QStringLiteral("回购方向:"),
           DirectionName(QStringLiteral("5"), Text("c_entrust_direction"), TNameFallback::Empty), FundCaptionLabel(),
           FundName(Text("l_fund_id"), TNameFallback::Empty));
    Cells4(X, Y, 1, QStringLiteral("回购代码:"), StockReportCode(code), QStringLiteral("回购名称:"),
           StockName(code, TNameFallback::Empty));
    Cells4(X, Y, 2, QStringLiteral("回购期限(天):"), Text("l_hg_days"), QStringLiteral("清算速度:"),
           QStringLiteral("T+") + Text("l_settle_speed"));
    Cells4(X, Y, 3, QStringLiteral("首次交割日:"), DateText(Int("l_first_settle_date")), QStringLiteral("交易对手:"),
           RivalCaption(Text("l_trade_rival_no")));
    Cells4(X, Y, 4, QStringLiteral("到期交割日:"), DateText(Int("l_second_settle_date")), QStringLiteral("回购利率(%):"),
           Num(Float("en_rate"), 4));
    // The face total of every mortgage row, those on later pages too.
    Cells4(X, Y, 5, QString(), QString(), QStringLiteral("券面总额(万元):"), Num(Face, 4));
    Cells4(X, Y, 6, QStringLiteral("首次结算方式:"), SettleTypeText(Text("c_first_settle_type")),
           QStringLiteral("成交总额(万元):"), Num(Float("en_balance"), 4));
    Cells4(X, Y, 7, QStringLiteral("到期结算方式:"), SettleTypeText(Text("c_second_settle_type")),
           QStringLiteral("到期清算额(元):"), Num(Float("en_second_balance"), 2));
    const QString mortgage = QStringLiteral("抵押券");
    TextOut(X + (PrintWidth - TextWidth(mortgage)) / 2, Y + 8 * R + 2, mortgage);
}

// The headings row at Y, Rows mortgage rows from the current print row (the cursor stays on the
// last), and with Tail the instruction and remark rows. A piece continued from the page before
// opens with a heavy rule of its own.
void TBankTradeListPrinter::DrawMortgageTable(int X, int Y, int Rows, const TPledgedTail* Tail, bool Continued)
{
    // The height in rows: headings and mortgage rows, plus two closing rows if Tail is given. Five
    // mortgage rows make 8 with Tail and 6 without.
    const int q = PrintWidth / 4, R = RowHeight, end = Rows + (Tail ? 3 : 1);
    if (Continued)
        HLine(X, Y, PrintWidth, true);
    for (int r = 1; r <= end; ++r)
        HLine(X, Y + r * R, PrintWidth, r == end);
    VLine(X, Y, Y + end * R, true);
    VLine(X + PrintWidth, Y, Y + end * R, true);
    // Seven equal columns; what the integer division leaves over, at most 6 units, widens the last
    // one.
    const int c = PrintWidth / 7;
    colWidth_ = c;
    const auto centred = [&](int Column, int Row, const QString& S) {
        if (!S.isEmpty())
            TextOut(X + Column * c + (c - TextWidth(S)) / 2, Y + Row * R + 2, S);
    };
    const QStringList headings{GetAccountCaption() + QStringLiteral("名称"),
                               QStringLiteral("组合名称"),
                               QStringLiteral("债券代码"),
                               QStringLiteral("债券名称"),
                               QStringLiteral("债券面额(万元)"),
                               QStringLiteral("抵押比例(%)"),
                               QStringLiteral("成交金额(万元)")};
    for (int k = 0; k < headings.size(); ++k)
        centred(k, 0, headings[k]);
    for (int k = 0; k < Rows; ++k) {
        const int row = 1 + k;
        // The mark in fundid is tested first, because l_repofund_id still holds the first merged
        // row's fund and would show one name for several funds.
        centred(0, row, Int("fundid") == 0 ? kMixed : FundName(Text("l_repofund_id"), TNameFallback::Empty));
        centred(1, row, Int("combiid") == 0 ? kMixed : instructions::cache::CombiName(Int("l_repocombi_id")));
        // A row with fund -1 stands for no mortgage bond, so its bond cells stay empty.
        if (Int("l_repofund_id") != -1) {
            const QString bond = Text("vc_repo_bond_code");
            centred(2, row, StockReportCode(bond));
            centred(3, row, StockName(bond, TNameFallback::Empty));
            centred(4, row, Num(Float("en_face_balance"), 0));
            centred(5, row, Num(Float("en_repo_ratio"), 2));
            centred(6, row, Num(Float("en_repo_trade_balance"), 4));
        }
        // Stepping past the last row is left to the caller, whose next Next then lands on the
        // following row. With Rows 0 the cursor does not move.
        if (k < Rows - 1)
            rows_->Next();
    }
    // The seven-column separators end with the mortgage rows, as the closing rows below use the
    // quarter and sixth columns.
    for (int k = 1; k <= 6; ++k)
        VLine(X + k * c, Y, Y + (Rows + 1) * R, false);
    if (!Tail)
        return;
    colWidth_ = q;
    Cells4(X, Y, Rows + 1, QStringLiteral("指令序号:"), Tail->No, QStringLiteral("指令下达人:"), Tail->Director);
    for (int k = 1; k <= 3; ++k)
        VLine(X + k * q, Y + (Rows + 1) * R, Y + (Rows + 2) * R, false);
    RemarkRow(X, Y, Rows + 2, PrintWidth / 6, QStringLiteral("指令备注:"), Tail->Summary);
    VLine(X + PrintWidth / 6, Y + (Rows + 2) * R, Y + (Rows + 3) * R, false);
}

void TBankTradeListPrinter::DrawPledgedRepoTicket(int X, int Y, int MortgageRows)
{
    // The instruction rows below the table read the group's first row.
    const TPledgedTail tail = PledgedTail();
    DrawPledgedHead(X, Y, MortgageFace(MortgageRows));
    DrawMortgageTable(X, Y + 9 * RowHeight, MortgageRows, &tail, false);
}

// Draws the head, then as many mortgage rows as each page holds, and returns the bottom of the
// ticket on its last page. NextPage must start a page and set penX_ and penY_ below its header.
// The cursor ends on the last mortgage row, as after a ticket on one page.
int TBankTradeListPrinter::DrawPledgedRepoPages(int MortgageRows, const std::function<void()>& NextPage)
{
    const int R = RowHeight;
    const TPledgedTail tail = PledgedTail();
    DrawPledgedHead(penX_, penY_, MortgageFace(MortgageRows));
    int y = penY_ + 9 * R, left = MortgageRows;
    bool continued = false;
    for (;;) {
        // Rows below the headings row that the page still holds.
        const int room = (TopMargin + PrintHeight - y) / R - 1;
        // The two closing rows must fit with the remaining mortgage rows. With room 20, 18 rows
        // left fit exactly; with 19 left, 18 are drawn here and one goes to the next page with the
        // closing rows; with 50 left, 20 are drawn.
        if (left + 2 <= room) {
            DrawMortgageTable(penX_, y, left, &tail, continued);
            return y + (left + 3) * R;
        }
        // The instruction rows never stand alone under the headings: a mortgage row goes with them.
        int take = std::min(left, room);
        if (take == left)
            --take;
        // On a continued page at least one row is drawn even if the space is too small, or the
        // loop could go on adding pages without getting further.
        if (continued)
            take = std::max(take, 1);
        // On the first page the head may leave no room, making the number negative; the headings
        // are then drawn without rows.
        take = std::max(take, 0);
        DrawMortgageTable(penX_, y, take, nullptr, continued);
        // The table leaves the cursor on its last drawn row, so one step reaches the first row of
        // the next piece. If nothing was drawn, the cursor is there already.
        if (take > 0)
            rows_->Next();
        left -= take;
        NextPage();
        // The page change has moved the pen, so the table continues from the new position under
        // the header.
        y = penY_;
        continued = true;
    }
}

// The printer object serves one statement and one print. A query error has already been shown by
// the constructor, and Print then returns without opening the dialog.
void PrintBankTradeList(const QString& Sql)
{
    TBankTradeListPrinter printer(Sql);
    printer.Print();
}

}  // namespace bank
