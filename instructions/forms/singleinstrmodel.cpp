/*
 * Lays the single-instruction form out as a compact fixed-size dialog, and builds on it a second
 * dialog that changes a stored instruction. Heights are kept in two steps that must agree: the
 * constructor caps the widgets, and ArrangeRows sizes the rows and the window by what is hidden at
 * that moment. For a modify, the number, index, reason and word are set first. LoadInstruction
 * then feeds the stored fields through the form's own validators, and IssueInstruction leads to
 * SendModify instead of a new issue. The free functions at the end run these dialogs modally and
 * own them on the stack.
 */
#include "instructions/forms/singleinstrmodel.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/shared/editreason.h"
#include "instructions/engine/instrformpublic.h"
#include "orders/services/instr/instrmodify.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/instr/instrsupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace instructions {

namespace {

// Row pitches of the dialog: a hidden row gives up exactly its pitch.
constexpr int kRowSpacing = 3;
// Pitches include the spacing below the row: a picker row of 25 is a widget of at most 22 plus a
// gap of 3.
constexpr int kPickerPitch = 25;
constexpr int kSecurityPitch = 50;
constexpr int kOtherPitch = 27;
constexpr int kFieldWidth = 150;
// The scheme wording's rows below the entry and the dialog are shorter by these.
constexpr int kSchemeOtherCut = 30;
// Two pixels less than the panel's cut; ArrangeRows gives that difference back to the client
// height.
constexpr int kSchemeDialogCut = 28;

QGridLayout* GridOf(QWidget* Panel)
{
    return static_cast<QGridLayout*>(Panel->layout());
}

// A widget that is not in the grid has index -1, which leaves the zeros set here untouched, so the
// answer is then row 0.
int RowOf(QGridLayout* Grid, QWidget* W)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    Grid->getItemPosition(Grid->indexOf(W), &row, &column, &rows, &columns);
    return row;
}

}  // namespace

// The base form creates the fields; this constructor only adds the close button and tightens the
// layout. The caps set here are upper bounds on widgets, while the row heights that go with them
// are set in ArrangeRows, so a changed pitch has to reach both.
TfrmSingleInstrModel::TfrmSingleInstrModel(QWidget* owner)
    : TfrmSingleInstr(owner, TLook::Dialog, QStringLiteral("TfrmSingleInstrModel"))
{
    KwBitBtn1 = new QPushButton(QStringLiteral("关闭"), pnlBtns);
    KwBitBtn1->setObjectName(QStringLiteral("KwBitBtn1"));
    btnRow->addWidget(KwBitBtn1);
    SetModalResult(KwBitBtn1, mrCancel);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    for (QGridLayout* g : {GridOf(pnlBaseInput), GridOf(pnlother)})
        g->setVerticalSpacing(kRowSpacing);
    // The two grids read as one: a row's spacing between them.
    const QMargins m = GridOf(pnlother)->contentsMargins();
    GridOf(pnlother)->setContentsMargins(m.left(), kRowSpacing, m.right(), m.bottom());
    // Caps each widget at its pitch less the spacing, so that widget and gap together never exceed
    // the pitch.
    const auto cap = [](std::initializer_list<QWidget*> Row, int Pitch) {
        for (QWidget* w : Row)
            w->setMaximumHeight(Pitch - kRowSpacing);
    };
    cap({fmFund, btnLockAccount, bcasset, btnLockAsset, fmEntrustDirection, btnLockEntrustDir}, kPickerPitch);
    // Code and name one spacing apart, so the pair keeps the security's pitch.
    BcStockCode->SetSpaceWidth(kRowSpacing);
    // The cap is 50 - 3 = 47, which is two picker heights and the gap between them: 22 + 3 + 22.
    cap({BcStockCode, btnLockStockCode}, kSecurityPitch);
    cap({lblOpNo, BcTradeOp1, btnOpNo, lbl1, kwEndDate, btnLockEndDate, lblSummary, edtSummary, sbSummary}, kOtherPitch);
    for (QPushButton* b : pnlBtns->findChildren<QPushButton*>())
        b->setMaximumHeight(kOtherPitch - kRowSpacing);
    // The search is recursive, so edits nested inside other panels are capped as well, at 27 - 3 =
    // 24.
    for (TKwEdit* e : findChildren<TKwEdit*>())
        e->setMaximumHeight(kOtherPitch - kRowSpacing);
    GridOf(pnlBaseInput)->setColumnMinimumWidth(1, kFieldWidth);
    // The ratio on the amount's row, beside its unit: its own row goes.
    QGridLayout* input = GridOf(pnlBaseInput);
    const int amountRow = RowOf(input, edtAmount);
    // Taken once before the loop: columnCount() is one past the last column, so label, edit and
    // unit are appended to the right of everything already in the grid and displace nothing.
    int column = input->columnCount();
    for (QWidget* w : std::initializer_list<QWidget*>{lblRatio, edtRatio, stxRatioUnit}) {
        input->removeWidget(w);
        input->addWidget(w, amountRow, column++);
    }
}

// Rebuilds the lower grid on each call instead of patching it, so it can run again after any
// widget is shown or hidden. It tests isHidden(), which tells an explicit hide even before the
// dialog is on screen. Widgets must be hidden, and remarkOnTraderRow_ set, before the call.
void TfrmSingleInstrModel::ArrangeRows()
{
    QGridLayout* input = GridOf(pnlBaseInput);
    for (const auto& [w, pitch] : {std::pair<QWidget*, int>{fmFund, kPickerPitch},
                                   {bcasset, kPickerPitch},
                                   {BcStockCode, kSecurityPitch},
                                   {fmEntrustDirection, kPickerPitch},
                                   {cboTargetType, kPickerPitch}})
        input->setRowMinimumHeight(RowOf(input, w), w->isHidden() ? 0 : pitch - kRowSpacing);

    // Trader, end date and remark top down; a hidden one's row goes, and the rows below move up.
    struct TRow {
        QWidget* label;
        QWidget* field;
        QWidget* lock;
    };
    const TRow trader{lblOpNo, BcTradeOp1, btnOpNo}, endDate{lbl1, kwEndDate, btnLockEndDate},
        remark{lblSummary, edtSummary, sbSummary};
    const bool noTrader = BcTradeOp1->isHidden(), noEndDate = kwEndDate->isHidden();
    // The rows in display order. A null entry is an empty row that only keeps its height. With
    // both trader and end date hidden this leaves two rows, which matches the single pitch taken
    // off the panel's height further down.
    std::vector<const TRow*> rows;
    if (remarkOnTraderRow_)
        rows = {&remark, &endDate};
    else if (noTrader && noEndDate)
        rows = {nullptr, &remark};  // the remark moves up by one row only
    else if (noTrader)
        rows = {&endDate, &remark};
    else if (noEndDate)
        rows = {&trader, &remark};
    else
        rows = {&trader, &endDate, &remark};
    QGridLayout* other = GridOf(pnlother);
    for (const TRow* r : {&trader, &endDate, &remark})
        for (QWidget* w : {r->label, r->field, r->lock})
            other->removeWidget(w);
    // Taking widgets out of the layout leaves their parent and hidden state alone. All of them go
    // before any is placed again, so no cell still holds a widget from the previous arrangement.
    other->removeWidget(pnlBtns);
    // A QGridLayout never loses rows once it has them, so minimum heights and the stretch of an
    // earlier arrangement would otherwise stay in force on rows that now mean something else.
    for (int i = 0; i < other->rowCount(); ++i) {
        other->setRowMinimumHeight(i, 0);
        other->setRowStretch(i, 0);
    }
    int row = 0;
    const auto place = [other](const TRow& r, int Row) {
        other->addWidget(r.label, Row, 0);
        other->addWidget(r.field, Row, 1);
        other->addWidget(r.lock, Row, 2);
    };
    for (const TRow* r : rows) {
        if (r) {
            place(*r, row);
            other->setRowMinimumHeight(row, kOtherPitch - kRowSpacing);
        } else {
            // No widget and so no spacing here: the empty row takes the full 27, where an occupied
            // one takes 24 and leaves 3 to the gap.
            other->setRowMinimumHeight(row, kOtherPitch);
        }
        ++row;
    }
    if (remarkOnTraderRow_) {
        // One pixel narrower than the trader's picker it replaces, the buttons beside it.
        other->removeWidget(edtSummary);
        // The loop above has already put the remark into row 0; it is taken out and added again
        // only to get the fixed width and the left alignment. The buttons then span columns 2 to 4
        // of the same row instead of having their own.
        edtSummary->setFixedWidth(other->columnMinimumWidth(1) - 1);
        other->addWidget(edtSummary, 0, 1, Qt::AlignLeft);
        other->addWidget(pnlBtns, 0, 2, 1, 3, Qt::AlignLeft);
    } else {
        other->addWidget(pnlBtns, row++, 0, 1, 3);
    }
    // This empty row absorbs spare height, so the rows above it stay packed at the top.
    other->setRowStretch(row++, 1);
    // Rows left out still get a cell, below the stretch row, so that their widgets stay under the
    // layout's control. With only the trader hidden: end date in row 0, remark in 1, buttons in 2,
    // stretch in 3, trader in 4.
    for (const TRow* r : {&trader, &endDate, &remark})
        if (std::find(rows.begin(), rows.end(), r) == rows.end())
            place(*r, row++);

    // Three rows and the buttons, less a row that went; the scheme wording cuts by its own figures.
    const QMargins m = other->contentsMargins();
    const int full = m.top() + 3 * kOtherPitch + pnlBtns->sizeHint().height() + m.bottom();
    // One pitch at most, even when both are hidden, because the empty row then stands in for the
    // second.
    int otherCut = noTrader || noEndDate ? kOtherPitch : 0;
    int dialogCut = otherCut;
    if (remarkOnTraderRow_) {
        // In the scheme wording the trader's row is already part of the fixed cut, so only a
        // hidden end date adds to it: 30 + 27 = 57 for the panel and 28 + 27 = 55 for the dialog.
        otherCut = kSchemeOtherCut + (noEndDate ? kOtherPitch : 0);
        dialogCut = kSchemeDialogCut + (noEndDate ? kOtherPitch : 0);
    }
    pnlother->setFixedHeight(full - otherCut);
    // Before the dialog shows no event has passed the new hints up: each layout on the way
    // measures again.
    for (QWidget* w = pnlBaseInput; w; w = w == Client() ? nullptr : w->parentWidget())
        if (QLayout* l = w->layout()) {
            // The walk goes from the input panel outwards to the client area, so each outer layout
            // measures children whose hints are already current.
            l->invalidate();
            l->activate();
        }
    // A fixed dialog of the size its rows take.
    setMinimumSize(0, 0);
    // Lifts the fixed size left by an earlier call; with it still in place the window could not
    // take its new size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize client = Client()->sizeHint();
    // The size hint already contains the panel's cut, so that cut is added back and the dialog's
    // own subtracted. The two differ only in the scheme wording, where the client ends up 30 - 28
    // = 2 pixels higher than its hint.
    SetClientSize(client.width(), client.height() + otherCut - dialogCut);
    setFixedSize(size());
}

// Fund, asset, security and direction come from the stored instruction, so their lock buttons are
// hidden, and the trader can be seen but not changed.
TFormSingleInstrModelModify::TFormSingleInstrModelModify(QWidget* owner) : TfrmSingleInstrModel(owner)
{
    setObjectName(QStringLiteral("FormSingleInstrModelModify"));
    SetCaption(QStringLiteral("FormSingleInstrModelModify"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnLockAccount, btnLockAsset, btnLockStockCode, btnLockEntrustDir, KwBitBtn1})
        w->hide();
    btnNo->setText(QStringLiteral("取消"));
    BcTradeOp1->SetReadOnly(true);
}

void TFormSingleInstrModelModify::SetInstructionNo(const QString& Text)
{
    instructionNo_ = Text;
    ModifiedInstructionNo = int(StrToIntNoComma(Text));
}

// Replaces the whole rule object, as the word is fixed when it is constructed. Call it before
// LoadInstruction, which builds the caption and rewrites the labels from the word.
void TFormSingleInstrModelModify::SetWord(const QString& Word)
{
    Entry() = TSingleInstrEntry(Word);
}

// Fills the form in the order of its dependencies: fund, asset, combination, security, direction,
// price, target type, then the figures. After a false return the form may be partly filled, so the
// caller must not show it.
bool TFormSingleInstrModelModify::LoadInstruction()
{
    SetCaption(QStringLiteral("个股当日") + Word() + QStringLiteral("修改"));
    ModifyMode = true;
    TKWQuery q;
    OpenInstructionForModify(q, int(StrToIntNoComma(instructionNo_)), int(StrToIntNoComma(modifyIndex_)));
    if (q.IsEmpty())
        return false;
    const auto field = [&q](const char* Name) { return q.FieldByName(QString::fromLatin1(Name)); };
    // Set before the amount is validated for the first time, because edtAmountValidate compares
    // against it.
    EntrustedAmount = field("l_today_entrust_amount").AsFloat();
    const int combiId = field("l_basecombi_id").AsInteger();
    // The asset is not read from the record but looked up through the combination; it stays 0 when
    // the combination is not in the memory store.
    int assetId = 0;
    {
        TMemStoreRef<ICombi> combis("Combi");
        if (const RCombi* c = combis->GetCombi(combiId))
            assetId = c->AssetId;
    }
    {
        // The guard covers only the assignment. The block ends before the validator is called, so
        // the validator runs outside it; the same pattern repeats for the fields below.
        TChain chain(chaining_);
        fmFund->SetAsInteger(field("l_fund_id").AsInteger());
    }
    fmFund->SetReadOnly(true);
    fmFundValidate();
    {
        TChain chain(chaining_);
        bcasset->SetAsInteger(assetId);
    }
    bcassetValidate();
    bcasset->SetReadOnly(true);
    BcCombi1->SetAsInteger(combiId);
    {
        TChain chain(chaining_);
        BcStockCode->SetInterCode(field("vc_inter_code").AsString().trimmed());
    }
    BcStockCode->SetReadOnly(true);
    if (!BcStockCodeValidate())
        return false;
    {
        TChain chain(chaining_);
        fmEntrustDirection->SetValue(field("c_entrust_direction").AsString().trimmed());
    }
    fmEntrustDirection->SetReadOnly(true);
    if (fmEntrustDirection->ItemIndex() < 0 || !fmEntrustDirectionValidate())
        return false;
    edtPrice->setText(QString::number(field("en_price1").AsFloat(), 'f', 3));
    const bool priceFixed = GetSysParameterText(10121, QStringLiteral("1")) == QLatin1String("2") &&
                            field("c_deal_execute_status").AsString().trimmed() == QLatin1String("3");
    // The stored price was checked when it was issued: only the tick and figures again.
    priceChanged_ = false;
    edtPriceValidate();
    // Back to true, so that later validations treat the price as changed again.
    priceChanged_ = true;
    if (field("l_instruction_no").AsInteger() != 0)
        return false;
    const QString targetType = field("c_target_type").AsString().trimmed();
    // For type "2" with asset class "3" the stored balance is the target; in the other cases it is
    // the stored target value.
    const double targetValue = assetClass_ == QLatin1String("3") && targetType == QLatin1String("2")
                                   ? field("en_balance").AsFloat()
                                   : field("en_target_value").AsFloat();
    {
        TChain chain(chaining_);
        cboTargetType->SetValue(targetType);
        // A type the entry no longer offers for the direction is still the instruction's own.
        if (cboTargetType->ItemIndex() < 0)
            for (const QString& item : targetItems_)
                if (GetSeparatedItem(item, 0, QLatin1Char('|')) == targetType) {
                    // An item starts with its code, followed by '|'. The matching one is appended
                    // to the list first, since SetValue found nothing to select without it.
                    cboTargetType->SetItems(cboTargetType->Items() << item);
                    cboTargetType->SetValue(targetType);
                }
    }
    cboTargetTypeChange();
    cboTargetTypeValidate();
    if (targetType == QLatin1String("1")) {
        edtAmount->setText(FormatFloatMask(targetValue, u"#,##0"));
        edtAmountValidate();
    } else if (targetType == QLatin1String("2")) {
        // The mask rounds to two decimals and also groups the digits, so the commas are taken out
        // again: 1,234,567.50 becomes 1234567.50.
        edtBalance->setText(RemoveCommas(FormatFloatMask(targetValue, u"#,##0.00")));
        edtAmountValidate();
    } else if (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8")}.contains(
                   targetType)) {
        // The ratio is stored as a fraction and shown in percent: 0.125 gives 12.5. Twelve
        // significant digits hide binary noise, as 0.07 * 100 would otherwise show as
        // 7.000000000000001.
        edtRatio->setText(QString::number(targetValue * 100, 'g', 12));
    }
    sbTargetType->setEnabled(false);
    sbTargetType->hide();
    btnLockEndDate->setEnabled(false);
    btnLockEndDate->hide();
    {
        TChain chain(chaining_);
        BcTradeOp1->SetValue(field("l_operator_no").AsString().trimmed());
    }
    kwEndDate->setDate(DateFromInt(field("l_end_date").AsInteger()));
    edtSummary->setText(field("vc_summary").AsString());
    // The instruction's own amount and balance go in after the target type's handling, and the
    // validator then runs over them once more.
    edtAmount->setText(FormatFloatMask(field("l_amount").AsFloat(), u"#,##0"));
    edtBalance->setText(RemoveCommas(FormatFloatMask(field("en_balance").AsFloat(), u"#,##0.00")));
    // The balance passed is a plain 0, because only the amount's text is used from the result.
    edtParAmount->setText(
        TSingleInstrEntry::ParMirror(stockType_, field("l_amount").AsFloat(), 0, edtParAmount->NumericPrec()).AmountText);
    edtAmountValidate();
    // The ratio is locked whatever the target type, while the amount is opened for editing and for
    // keyboard focus.
    edtRatio->SetReadOnly(true);
    edtRatio->setEnabled(false);
    edtAmount->SetReadOnly(false);
    edtAmount->setFocusPolicy(Qt::StrongFocus);
    // The form's texts say "指令"; with any other word the captions and labels are rewritten in
    // place.
    if (Word() != QStringLiteral("指令")) {
        for (TKwEdit* e : {edtPrice, edtAmount, edtParAmount, edtBalance, edtParBalance})
            e->SetCaption(e->Caption().replace(QStringLiteral("指令"), Word()));
        for (QLabel* l : pnlBaseInput->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("指令")))
                l->setText(l->text().replace(QStringLiteral("指令"), Word()));
        for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, btnOpNo})
            w->hide();
        // Read by ArrangeRows, which then puts the remark where the trader just hidden would
        // stand.
        remarkOnTraderRow_ = true;
    }
    btnOpNo->hide();
    sbSummary->click();
    sbSummary->hide();
    edtPrice->ResetValidation();
    // Last: the direction's and the target type's own rules set the price edit on the way.
    if (priceFixed)
        edtPrice->SetReadOnly(true);
    return true;
}

// Adds a lower bound to the form's amount check: what has already been entrusted cannot be taken
// back. Equal is allowed, so with 500 entrusted, 500 goes on to the base check while 499 is
// refused and the focus returns to the field. Fractions of the entrusted amount are cut off before
// comparing.
bool TFormSingleInstrModelModify::edtAmountValidate()
{
    if (StrToIntNoComma(edtAmount->text()) >= qint64(EntrustedAmount))
        return TfrmSingleInstrModel::edtAmountValidate();
    ShowMessageBox(Word() + QStringLiteral("数量不能小于已委托的数量[") + QString::number(qint64(EntrustedAmount)) +
                       QStringLiteral("]！"),
                   QStringLiteral("提示"));
    edtAmount->setFocus();
    return false;
}

void TFormSingleInstrModelModify::btnNoClick()
{
    ResetEntry();
    done(mrCancel);
}

// The form's issue step ends here, so confirming the entry changes the stored instruction and
// creates no new one.
bool TFormSingleInstrModelModify::IssueInstruction()
{
    return SendModify();
}

// Builds the same head and single row as a new issue, then turns the head into a modify record.
// False leaves the dialog open with the entry intact.
bool TFormSingleInstrModelModify::SendModify()
{
    TSingleInstrValues v = PreparedValues();
    v.TempNo = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    orders::IN_DAILYDIRECT head;
    std::vector<orders::IN_DAILYSTOCK> rows(1);
    TSingleInstrEntry::FillInstruction(v, head, rows[0]);
    orders::IN_DAILYMODIFY modify;
    // The shared fields are copied first and the modify's own set afterwards, so the copy cannot
    // overwrite them.
    CopyRecordFields(head, modify);
    // Number and index together name the record being changed, the same pair LoadInstruction
    // queried with.
    modify.l_daily_instruction_no = int(StrToIntNoComma(instructionNo_));
    modify.l_index_daily_modify = int(StrToIntNoComma(modifyIndex_));
    modify.vc_modify_reason = modifyReason_;
    modify.l_modify_operator = v.DirectOperator;
    modify.c_first_settle_type = modify.c_second_settle_type = QStringLiteral(" ");
    orders::OUT_DAILYMODIFY result;
    const bool hint = OperatorSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("ModifyHint"), QString()) ==
                      QLatin1String("1");
    const int answer = orders::ModifyDailyInstruction(modify, rows, {}, result, hint, riskButtonFocus_, 0);
    // Both 0 and 1 count as success. Any other answer fails, but a message appears only when the
    // result carries an error code; without one the method returns silently.
    if (answer != 0 && answer != 1) {
        if (result.ErrCode != 0)
            ShowMessageBox(Word() + QStringLiteral("修改失败:\r\n") + result.ErrMsg, QStringLiteral("提示"));
        return false;
    }
    // done() only ends the modal loop; the dialog object lives on in the caller, so the members
    // used below stay valid. The handler is optional, and the notice goes out with or without it.
    done(mrOk);
    if (OnInstrModified)
        OnInstrModified(ModifiedHead(modify), rows, QStringLiteral("3"), 0);
    orders::SendModifiedInstructionNotice(modify.l_daily_instruction_no);
    return true;
}

// The result tells whether the dialog was shown, not whether anything was changed: it is true
// after a cancel too. A completed modify is reported through OnModified alone.
bool ModifySingleInstruction(int No, int Index, const QString& Reason, const orders::TInstructionIssuedEvent& OnModified)
{
    TFormSingleInstrModelModify dialog;
    dialog.SetInstructionNo(QString::number(No));
    dialog.SetModifyIndex(QString::number(Index));
    dialog.SetModifyReason(Reason);
    dialog.SetWord(TSingleInstrEntry::WordForMode(GetCompanyInstructionMode()));
    dialog.OnInstrModified = OnModified;
    if (!dialog.LoadInstruction())
        return false;
    dialog.exec();
    return true;
}

// Returns only when the dialog closes; Issued is attached before that, as exec() blocks.
void IssueSingleInstruction(const orders::TInstructionIssuedEvent& Issued)
{
    TfrmSingleInstrModel dialog;
    dialog.OnInstructionIssued = Issued;
    dialog.exec();
}

// Memo is both the initial text and the result. On a cancel it keeps its old value; an accepted
// empty text clears it, since the reason is optional here.
bool AskInstructionMemo(QString& Memo)
{
    const QString caption = TSingleInstrEntry::WordForMode(GetCompanyInstructionMode()) + QStringLiteral("备注");
    TfrmEditReason dialog;
    dialog.SetCaption(caption);
    dialog.SetLabel(caption);
    dialog.SetReasonOptional(true);
    dialog.displayreason->setText(Memo);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Memo = dialog.Reason();
    return true;
}

}  // namespace instructions
