/*
 * Takes a vote entry, typed by hand or pushed from the instruction query, checks it and passes it
 * to the vote grid, which does the sending. A valid code sets the market, code and underlying
 * share that the later checks and BuildInput use. Validating the vote type opens the instruction
 * query, whose rows BuildInput then matches to the typed motions. BuildInput fills the input and
 * its lines, and HandOver gives both to the grid, so the two run in that order. A chosen
 * instruction goes through the same code check but then locks the fields and loads the grid
 * itself.
 */
#include "orders/ipovote/voteentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/ipovote/voteentrustgrid.h"
#include "orders/ipovote/voteinstrquery.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/instr/instrsupport.h"

#include <QBoxLayout>
#include <QDate>
#include <QGridLayout>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("提示");

// Counts the commas plus one: "1,3,5" gives 3 and a blank list 0. Empty items count as well, so
// "1,,2" would also give 3.
int CountOf(const QString& List)
{
    return List.trimmed().isEmpty() ? 0 : int(List.count(QLatin1Char(','))) + 1;
}

TKwEdit* MotionEdit(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetCaption(QString::fromUtf8(Caption));
    // Each list may stay blank, since an ordinary vote can use just one of the three.
    e->AllowEmpty = true;
    return e;
}

}  // namespace

// Either partner may be null: grid_ and instrQuery_ are tested before each use, and the form then
// works without that side.
TfrmVoteEntrust* CreateVoteEntrust(QWidget* Host, TfrmVoteEntrustGrid* Grid, TfrmVoteInstrQuery* InstrQuery)
{
    return new TfrmVoteEntrust(Host, Grid, InstrQuery);
}

TfrmVoteEntrust::TfrmVoteEntrust(QWidget* Host, TfrmVoteEntrustGrid* Grid, TfrmVoteInstrQuery* InstrQuery)
    : TfrmBaseDock(Host), grid_(Grid), instrQuery_(InstrQuery)
{
    setupUi();
    if (instrQuery_)
        instrQuery_->OnInstructionChosen = [this](QObject* Sender, const RVoteInstrPushData& Data) {
            TakeInstruction(Sender, Data);
        };
    dtDate->setDate(QDate::fromString(QString::number(GetServerDateNum()), QStringLiteral("yyyyMMdd")));
    instrShown_ = false;
}

TfrmVoteEntrust::~TfrmVoteEntrust()
{
    // The handler captures this form, so it must be taken off before the form goes; an instruction
    // chosen later would otherwise call into a destroyed object.
    if (instrQuery_)
        instrQuery_->OnInstructionChosen = nullptr;
    qryInstr->Close();
}

void TfrmVoteEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmVoteEntrust"));
    SetCaption(QStringLiteral("投票委托"));
    setMinimumSize(300, 260);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(6, 6, 6, 6);
    auto* grid = new QGridLayout();
    outer->addLayout(grid);

    bcVoteCode = new TBcStockCode(Client());
    bcVoteCode->setObjectName(QStringLiteral("bcVoteCode"));
    bcVoteCode->SetCaptionCode(QStringLiteral("投票代码"));
    bcVoteCode->SetCaptionName(QStringLiteral("代码名称"));
    bcVoteCode->SetSearchBtnVisible(false);
    // The picker is limited to the same type that bcVoteCodeValidate demands of the stock record.
    bcVoteCode->StockTypeLimit()->SetInclude(QStringLiteral("J"));
    bcVoteCode->OnValidate = [this](QWidget*, bool& Valid) { Valid = bcVoteCodeValidate(); };
    grid->addWidget(bcVoteCode, 0, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("股权登记日:"), Client()), 1, 0);
    dtDate = new TKwDateTimePicker(Client());
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtDate->OnValidate = [this](QWidget*, bool& Valid) { Valid = dtDateValidate(); };
    grid->addWidget(dtDate, 1, 1);

    bcVoteType = new TBaseControl(Client());
    bcVoteType->setObjectName(QStringLiteral("bcVoteType"));
    bcVoteType->SetCaption(QStringLiteral("投票类型"));
    // The part before the bar is the code that VoteType compares and TakeInstruction sets.
    bcVoteType->SetItems({QStringLiteral("1|普通投票"), QStringLiteral("2|累积投票")});
    bcVoteType->AllowEmpty = false;
    // The first item is chosen before OnChange is assigned. VoteTypeChanged uses both panels,
    // which are created only further down, so it must not run yet.
    bcVoteType->SetItemIndex(0);
    bcVoteType->OnValidate = [this](QObject*, bool& Valid) { Valid = bcVoteTypeValidate(); };
    bcVoteType->OnChange = [this](QObject*) { VoteTypeChanged(); };
    // Its own height in the grid: squeezed, the motion rows below would cover it.
    bcVoteType->setFixedHeight(bcVoteType->height());
    grid->addWidget(bcVoteType, 2, 0, 1, 2);

    // The cumulative panel lies over the ordinary one: one of them shows.
    pnlVoteCom = new TPanel(Client());
    pnlVoteCom->setObjectName(QStringLiteral("pnlVoteCom"));
    auto* com = new QGridLayout(pnlVoteCom);
    com->setContentsMargins(0, 0, 0, 0);
    edtComPrice1 = MotionEdit(pnlVoteCom, "edtComPrice1", "赞成议案");
    edtComPrice2 = MotionEdit(pnlVoteCom, "edtComPrice2", "反对议案");
    edtComPrice3 = MotionEdit(pnlVoteCom, "edtComPrice3", "弃权议案");
    const char* labels[] = {"赞成议案:", "反对议案:", "弃权议案:"};
    TKwEdit* edits[] = {edtComPrice1, edtComPrice2, edtComPrice3};
    for (int i = 0; i < 3; ++i) {
        com->addWidget(new QLabel(QString::fromUtf8(labels[i]), pnlVoteCom), i, 0);
        com->addWidget(edits[i], i, 1);
        // The handler captures this copy of the pointer, as the array and the loop index are gone
        // once setupUi returns.
        TKwEdit* e = edits[i];
        e->OnValidate = [this, e](QWidget*, bool& Valid) { Valid = MotionEditValidate(e); };
    }
    pnlVoteAccu = new TPanel(Client());
    pnlVoteAccu->setObjectName(QStringLiteral("pnlVoteAccu"));
    auto* accu = new QGridLayout(pnlVoteAccu);
    accu->setContentsMargins(0, 0, 0, 0);
    edtAccuPrice = MotionEdit(pnlVoteAccu, "edtAccuPrice", "投票议案");
    edtAccuPrice->OnValidate = [this](QWidget*, bool& Valid) { Valid = MotionEditValidate(edtAccuPrice); };
    accu->addWidget(new QLabel(QStringLiteral("投票议案:"), pnlVoteAccu), 0, 0);
    accu->addWidget(edtAccuPrice, 0, 1);
    lblVoteAmount = new QLabel(QStringLiteral("投票票数:"), pnlVoteAccu);
    accu->addWidget(lblVoteAmount, 1, 0);
    edtVoteAmount = new TKwEdit(pnlVoteAccu);
    edtVoteAmount->setObjectName(QStringLiteral("edtVoteAmount"));
    edtVoteAmount->SetCaption(QStringLiteral("投票数量"));
    edtVoteAmount->SetKind(TKwEditKind::keInteger);
    // The limit fits an int, whose maximum is 2147483647; edtVoteAmountValidate caps the number at
    // the same value before it converts it.
    edtVoteAmount->SetMax(1000000000);
    edtVoteAmount->AllowEmpty = true;
    edtVoteAmount->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtVoteAmountValidate(); };
    accu->addWidget(edtVoteAmount, 1, 1);
    accu->addWidget(new QLabel(QStringLiteral("* 持仓数量"), pnlVoteAccu), 1, 2);
    auto* stack = new QGridLayout();
    stack->addWidget(pnlVoteCom, 0, 0);
    stack->addWidget(pnlVoteAccu, 0, 0);
    outer->addLayout(stack);
    // Matches the preselected ordinary vote; from then on VoteTypeChanged decides which panel
    // shows.
    pnlVoteAccu->hide();

    // Never shown to the user: it serves AccountList as the source of the accounts the operator
    // may operate.
    bcAccount = new TBcFund(Client());
    bcAccount->setObjectName(QStringLiteral("bcAccount"));
    bcAccount->RightLimit = TRightLimit::rlOperate;
    bcAccount->hide();

    auto* buttons = new QHBoxLayout();
    btnYes = new QPushButton(QStringLiteral("确定"), Client());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), Client());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    // Escape works like a click on this button, so it empties the entry and the grid without
    // asking.
    btnNo->setShortcut(QKeySequence(Qt::Key_Escape));
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    outer->addStretch(1);
    outer->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });

    // Opened by bcVoteTypeValidate and read again by BuildInput, so it stays open between the two.
    qryInstr = new TKWQuery(this);
    qryInstr->setObjectName(QStringLiteral("qryInstr"));
}

// Anything but code 2, an empty value included, counts as an ordinary vote, so callers only ever
// see 1 or 2.
int TfrmVoteEntrust::VoteType() const
{
    return bcVoteType->GetValue().trimmed() == u"2" ? 2 : 1;
}

int TfrmVoteEntrust::PositionDate() const
{
    return DatePickerToInteger(dtDate);
}

QString TfrmVoteEntrust::AccountList() const
{
    // The items are refreshed on each call, so the list follows the current accounts and not those
    // at start-up.
    bcAccount->RefreshItems();
    QStringList ids;
    for (const QString& item : bcAccount->Items()) {
        bool ok = false;
        // The id is the part before the first bar; an item whose id is not a number is left out.
        // Items with ids 11 and 12 give "11,12".
        const qint64 id = item.section(QLatin1Char('|'), 0, 0).trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

// Covers the vote type, the motions and the vote number. The vote code stays open, so entering
// another one can leave a shown instruction, and the date is switched separately by the callers.
void TfrmVoteEntrust::SetEditable(bool On)
{
    bcVoteType->SetReadOnly(!On);
    for (TKwEdit* e : {edtComPrice1, edtComPrice2, edtComPrice3, edtAccuPrice, edtVoteAmount})
        e->SetReadOnly(!On);
}

// Runs for a typed code and for one set by TakeInstruction. The members change only after both
// checks have passed, so a refused code leaves the previous one in place.
bool TfrmVoteEntrust::bcVoteCodeValidate()
{
    const QString inter = bcVoteCode->GetInterCode();
    QString stop, market, underlying;
    bool found = false;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // An empty code, an unknown one and one of another type all leave found false and end in
        // the same box. The fields are decoded into strings inside this block, so the record is
        // not touched after the store reference is gone.
        if (const RStockinfo* s = stocks.get() && !inter.isEmpty() ? stocks->GetStock(inter) : nullptr) {
            found = GbkDecode(s->StockType) == u"J";
            stop = GbkDecode(s->StopFlag);
            market = GbkDecode(s->Market);
            underlying = GbkDecode(s->AssetRelativeCode).trimmed();
        }
    }
    if (!found) {
        ShowMessageBox(QStringLiteral("投票代码不存在!"), kCaption);
        return false;
    }
    if (stop == u"1" && !ShowYesNoBox(1, QStringLiteral("该证券已停牌，要继续么？"), kCaption))
        return false;
    market_ = market;
    interCode_ = inter;
    underlying_ = underlying;
    // Another code ends the shown instruction. TakeInstruction stores its data before it comes
    // here, so the instruction's own code does not.
    if (instrShown_ && inter != instr_.InterCode) {
        instrShown_ = false;
        dtDate->setEnabled(true);
    }
    dtDate->ResetValidation();
    dtDate->setEnabled(true);
    SetEditable(true);
    QString message;
    // With a duplicate across the lists the code still validates, but the grid is not given the
    // new input. No box appears here; the motion edits report duplicates in their own validation.
    if (CrossListCheck(message)) {
        BuildInput();
        HandOver();
    }
    return true;
}

// Asks whether the operator's accounts held the underlying share on the chosen date; the vote code
// itself is not what is held.
bool TfrmVoteEntrust::dtDateValidate()
{
    if (instrShown_ || underlying_.isEmpty())
        return true;  // an instruction's date, or nothing chosen yet to look at
    const int date = PositionDate();
    // Today's holdings and those of other days lie in different tables, so the server's date
    // decides which one is asked.
    const QString table = date == GetServerDateNum() ? QStringLiteral(" tunitstock ") : QStringLiteral(" thisunitstock ");
    const QChar sep(0x01);
    QStringList accounts = AccountList().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The parts of the condition are divided by the 0x01 character. The ids are joined with quotes
    // and a comma between them, and the outer quotes close the list: 11 and 12 become '11','12'.
    const QString condition = QStringLiteral("sTableName=") + table + sep + QStringLiteral("l_date='") +
                              QString::number(date) + QStringLiteral("' ") + sep + QStringLiteral("vc_inter_code='") +
                              underlying_ + QStringLiteral("'") + sep + QStringLiteral("l_fund_id in ('") +
                              accounts.join(QStringLiteral("','")) + QStringLiteral("') ");
    TKWQuery q;
    q.SetQueryName(QStringLiteral("Vote_QueryCountUnit"));
    q.SetQueryCondition(condition);
    q.Open();
    // No row at all counts the same as a count of zero.
    const int count = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("unitstock_count")).AsInteger();
    if (count <= 0) {
        const QDate d = QDate::fromString(QString::number(date), QStringLiteral("yyyyMMdd"));
        ShowMessageBox(QStringLiteral("当前所有账户在") + d.toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral("日无持仓！"),
                       kCaption);
        return false;
    }
    return true;
}

void TfrmVoteEntrust::VoteTypeChanged()
{
    const bool cumulative = VoteType() == 2;
    pnlVoteCom->setVisible(!cumulative);
    pnlVoteAccu->setVisible(cumulative);
    lblVoteAmount->setVisible(cumulative);
    edtVoteAmount->setVisible(cumulative);
}

// Keeps ordinary and cumulative votes on one code apart. The panels are switched first, so the
// layout follows the type even when no code is chosen or the check fails.
bool TfrmVoteEntrust::bcVoteTypeValidate()
{
    VoteTypeChanged();
    if (interCode_.isEmpty())
        return true;
    QString company;
    GetCompanyNo(company);
    const QChar sep(0x01);
    qryInstr->Close();
    qryInstr->SetQueryName(QStringLiteral("Vote_QueryInstrData"));
    qryInstr->SetQueryCondition(QStringLiteral("l_company_no='") + QString::number(company.trimmed().toLongLong()) +
                                QStringLiteral("' ") + sep + QStringLiteral("vc_inter_code='") + interCode_ +
                                QStringLiteral("' "));
    // The rows stay loaded after the check, because BuildInput takes the matching instruction
    // lines from them.
    qryInstr->Open();
    const QString code = bcVoteCode->GetStockCode();
    for (qryInstr->First(); !qryInstr->Eof(); qryInstr->Next()) {
        if (qryInstr->FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed() != interCode_)
            continue;
        const double amount = qryInstr->FieldByName(QStringLiteral("l_amount")).AsFloat();
        // An ordinary vote stores its opinion, 1 to 3, as the amount, so a larger amount marks a
        // cumulative one. A row with 500 refuses an ordinary vote, a row with 2 refuses a
        // cumulative one, and 3 still counts as ordinary. The first row that conflicts ends the
        // check.
        if (VoteType() == 1 && amount > 3) {
            ShowMessageBox(QStringLiteral("指令中已有投票代码[") + code +
                               QStringLiteral("]的累积投票，不能再对它进行普通投票."),
                           kCaption);
            return false;
        }
        if (VoteType() == 2 && amount <= 3) {
            ShowMessageBox(QStringLiteral("指令中已有投票代码[") + code +
                               QStringLiteral("]的普通投票，不能再对它进行累积投票."),
                           kCaption);
            return false;
        }
    }
    return true;
}

// An ordinary vote compares its filled lists together, so 2 in both "1,2" and "2,3" is a
// duplicate. A cumulative vote has just the one list. Message is set only when the result is
// false.
bool TfrmVoteEntrust::CrossListCheck(QString& Message) const
{
    QStringList lists;
    if (VoteType() == 2) {
        lists << edtAccuPrice->text().trimmed();
    } else {
        for (TKwEdit* e : {edtComPrice1, edtComPrice2, edtComPrice3})
            if (!e->text().trimmed().isEmpty())
                lists << e->text().trimmed();
    }
    if (HasDuplicateInLists(lists, QStringLiteral(","))) {
        Message = QStringLiteral("议案编号中有重复.");
        return false;
    }
    return true;
}

bool TfrmVoteEntrust::MotionEditValidate(TKwEdit* Edit)
{
    const QString text = Edit->text().trimmed();
    if (text.isEmpty())
        return true;
    // The format is checked first, then duplicates within this list, and then across the lists;
    // the grid receives input only when all of these pass.
    if (!CheckNumberList(text, QStringLiteral(","))) {
        ShowMessageBox(QStringLiteral("请输入正确的议案编号(多个议案编号用\",\"分隔)。"), kCaption);
        return false;
    }
    if (HasDuplicateInLists({text}, QStringLiteral(","))) {
        ShowMessageBox(Edit == edtComPrice1   ? QStringLiteral("议案编号重复，请确认.")
                       : Edit == edtAccuPrice ? QStringLiteral("投票议案重复，请确认.")
                                              : QStringLiteral("议案编号重复，请确认!"),
                       kCaption);
        return false;
    }
    QString message;
    // The cumulative edit skips this step, as its only list has just been checked for duplicates.
    if (Edit != edtAccuPrice && !CrossListCheck(message)) {
        ShowMessageBox(message, kCaption);
        return false;
    }
    BuildInput();
    HandOver();
    // The grid has just received zero votes for the new motions, so the vote number has to be
    // validated again to reach SetVoteRatio.
    if (Edit == edtAccuPrice)
        edtVoteAmount->ResetValidation();
    return true;
}

void TfrmVoteEntrust::BuildInput()
{
    // Starting from a fresh record keeps the lists of the other vote type from staying in it after
    // a switch.
    input_ = TVoteEntGridInput();
    input_.Market = market_;
    input_.InterCode = interCode_;
    input_.UnderlyingInterCode = underlying_;
    input_.PositionDate = PositionDate();
    input_.FundList = AccountList();
    input_.VoteType = VoteType();
    std::vector<double> motions;
    if (input_.VoteType == 1) {
        input_.ForMotions = edtComPrice1->text().trimmed();
        input_.AgainstMotions = edtComPrice2->text().trimmed();
        input_.AbstainMotions = edtComPrice3->text().trimmed();
        // For "1,2" in favour, "3" against and no abstention this gives 2 + 1 + 0 = 3.
        input_.MotionCount = CountOf(input_.ForMotions) + CountOf(input_.AgainstMotions) + CountOf(input_.AbstainMotions);
        for (const QString* l : {&input_.ForMotions, &input_.AgainstMotions, &input_.AbstainMotions})
            for (double m : MotionNumbers(*l))
                motions.push_back(m);
    } else {
        input_.CumulativeMotions = edtAccuPrice->text().trimmed();
        input_.MotionCount = CountOf(input_.CumulativeMotions);
        QStringList zeros;
        // One zero per motion, so the votes pair up with the motions: "1,2,3" starts with "0,0,0".
        for (int i = 0; i < input_.MotionCount; ++i)
            zeros << QStringLiteral("0");
        input_.InitialVotes = zeros.join(QLatin1Char(','));
        motions = MotionNumbers(input_.CumulativeMotions);
    }
    // Cleared before the early return, so lines from an earlier entry never go to the grid with
    // the new input.
    lines_.clear();
    if (motions.empty() || !qryInstr->Active() || qryInstr->IsEmpty())
        return;
    ++readCounter_;  // the lines of this read
    for (qryInstr->First(); !qryInstr->Eof(); qryInstr->Next()) {
        const double topic = qryInstr->FieldByName(QStringLiteral("en_price1")).AsFloat();
        // The motion number is stored in the price field as a floating-point value, hence the
        // comparison with FloatEqual. Rows for motions not typed are left out.
        if (std::none_of(motions.begin(), motions.end(), [&](double m) { return FloatEqual(m, topic); }))
            continue;
        RVoteInstrItem l;
        l.Topic = topic;
        l.Value = int(qryInstr->FieldByName(QStringLiteral("l_amount")).AsFloat());
        l.FundId = qryInstr->FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        l.UnitId = qryInstr->FieldByName(QStringLiteral("l_asset_id")).AsInteger();
        l.DailyInstructionNo = qryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).AsInteger();
        l.IndexDailyModify = qryInstr->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger();
        l.CombiId = qryInstr->FieldByName(QStringLiteral("l_combi_id")).AsInteger();
        lines_.push_back(l);
    }
}

// Passes on what the last BuildInput left in input_ and lines_, so it is called right after it.
void TfrmVoteEntrust::HandOver()
{
    if (grid_)
        grid_->LoadEntryInput(input_, lines_);
}

bool TfrmVoteEntrust::edtVoteAmountValidate()
{
    const QString text = edtVoteAmount->text().trimmed();
    // A blank or zero number is accepted but not passed on, so the grid keeps the ratio it has.
    const qint64 ratio = text.isEmpty() ? 0 : text.toLongLong();
    if (ratio > 0 && grid_)
        grid_->SetVoteRatio(int(std::min<qint64>(ratio, 1000000000)));
    return true;
}

void TfrmVoteEntrust::btnYesClick()
{
    btnYes->setEnabled(false);
    // The destructor enables the button again however the function is left, including by an
    // exception from SendVotes.
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{btnYes};
    // Entry and grid are emptied only when SendVotes returns true; otherwise both stay as they are
    // for another try.
    if (grid_ && grid_->SendVotes()) {
        ResetEntry();
        grid_->ClearGrid();
    }
}

void TfrmVoteEntrust::btnNoClick()
{
    ResetEntry();
    if (grid_)
        grid_->ClearGrid();
}

// The date and the vote type keep their values and only lose their validated state, while the
// code, motions and vote number are emptied. The grid is left to the callers.
void TfrmVoteEntrust::ResetEntry()
{
    bcVoteCode->Clear();
    dtDate->ResetValidation();
    bcVoteType->ResetValidation();
    for (TKwEdit* e : {edtComPrice1, edtComPrice2, edtComPrice3, edtAccuPrice, edtVoteAmount}) {
        e->clear();
        e->ResetValidation();
    }
}

void TfrmVoteEntrust::TakeInstruction(QObject*, const RVoteInstrPushData& Data)
{
    // Refused before anything is stored, so the entry and a shown instruction stay as they were.
    if (MixesForAndAgainst(Data.Lines)) {
        ShowMessageBox(QStringLiteral("对同一议案，不能同时有支持和反对的投票！"), kCaption);
        return;
    }
    // Must be set before the code is validated: bcVoteCodeValidate compares the code with instr_,
    // and an older instruction there would make it drop instrShown_.
    instr_ = Data;
    instrShown_ = true;
    if (Data.Lines.empty())
        return;
    bcVoteCode->SetInterCode(Data.InterCode);
    if (!bcVoteCodeValidate())
        return;
    // The first line decides for the whole instruction: a value of 3 selects the ordinary vote, 4
    // the cumulative one.
    bcVoteType->SetValue(Data.Lines.front().Value < 4 ? QStringLiteral("1") : QStringLiteral("2"));
    VoteTypeChanged();
    // Locked only now, because bcVoteCodeValidate enables the date and the fields again.
    dtDate->setEnabled(false);
    SetEditable(false);
    // Comes last, as the code check may already have given the grid an entry input, which the
    // instruction now has to follow.
    if (grid_)
        grid_->LoadInstruction(Data);
}

}  // namespace orders
