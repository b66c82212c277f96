/*
 * Form for issuing vote instructions on the holdings of an underlying share. The vote code gives
 * the market, the underlying share and a record date; a validated motion list makes LoadHoldings
 * read the holdings and repeat them under each motion as a two-layer tree. The user ticks rows and
 * edits opinions or counts there, and btnOkClick issues one instruction per chosen row and lists
 * the outcomes. market_, underlying_, holdingDate_ and holdingTable_ carry the state between these
 * steps, so the code has to be validated before the motions, and the holdings loaded before the
 * issue. A change of date or vote type drops the loaded rows.
 */
#include "orders/ipovote/votinginstr.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrformpublic.h"
#include "orders/ipovote/ipocheckdelegate.h"
#include "orders/ipovote/ipoparamsetting.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/ipovote/votetext.h"

#include <QBoxLayout>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>

#include <cmath>
#include <functional>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("提示");
// Names the kept lock state of the remark. ToggleEditLock and RestoreSummaryLock must use the same
// section, or a kept remark would not be found again.
constexpr const char* kLockSection = "TVotingInstrForm";

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// One entry describes a field of both the flat query and the tree over it; setupUi adds it to the
// two under the same name and type.
struct TField {
    const char* Name;
    uint8_t Type;
    const char* Label;
    const char* Format;
};

// In the grid's order, after the tree column.
const TField kFields[] = {
    {"check_flag", kS, "选择", ""},
    {"VC_FUND_NAME", kS, "账户名称", ""},
    {"VC_ASSET_NAME", kS, "单元名称", ""},
    {"L_CURRENT_AMOUNT", kF, "持仓数量", "###,##0"},
    {"l_vote_result", kF, "投票票数", "###,##0"},
    {"c_vote_result", kS, "表决意见", ""},
    {"L_LAYER_NUM", kS, "", ""},
    {"L_VOTE_ID", kS, "议案序号", ""},
    {"L_FUND_ID", kI, "", ""},
    {"L_COMBI_ID", kI, "", ""},
    {"L_ASSET_ID", kI, "", ""},
    {"l_current_amount2", kF, "", ""},
    {"l_vote_result2", kF, "", ""},
};

// Opinion name for the confirmation and result lists. Any other value gives an empty text, as for
// cumulative votes, whose rows carry no opinion.
QString OpinionText(const QString& Vote)
{
    if (Vote == u"1")
        return QStringLiteral("赞成");
    if (Vote == u"2")
        return QStringLiteral("反对");
    if (Vote == u"3")
        return QStringLiteral("弃权");
    return QString();
}

// A motion list may stay empty, because a vote can leave out any of the three opinions.
TKwEdit* MotionEdit(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetCaption(QString::fromUtf8(Caption));
    e->AllowEmpty = true;
    return e;
}

// Throws when the logged-on operator's number is not an integer, so neither a rights lookup nor an
// instruction goes on with a made-up 0.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const int n = op.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return n;
}

}  // namespace

TVotingInstrForm::TVotingInstrForm(QWidget* Owner) : TKwForm(Owner)
{
    // The account mode decides captions and hidden columns in setupUi, so it is read first; the
    // date can only be set once setupUi has created dtDate.
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    dtDate->setDate(QDate::fromString(QString::number(GetServerDateNum()), QStringLiteral("yyyyMMdd")));
    LoadParams();
}

TVotingInstrForm::~TVotingInstrForm()
{
    CloseHoldings();
}

void TVotingInstrForm::setupUi()
{
    setObjectName(QStringLiteral("VotingInstrForm"));
    SetCaption(QStringLiteral("投票指令"));
    resize(900, 460);
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    fmVotingCode = new TBcStockCode(Client());
    fmVotingCode->setObjectName(QStringLiteral("fmVotingCode"));
    fmVotingCode->SetCaptionCode(QStringLiteral("投票代码"));
    fmVotingCode->SetCaptionName(QStringLiteral("代码名称"));
    fmVotingCode->SetSearchBtnVisible(false);
    fmVotingCode->StockTypeLimit()->SetInclude(QStringLiteral("J"));
    // The result of the check decides whether the code is accepted; on success it also sets the
    // market, the underlying share and the date the later steps use.
    fmVotingCode->OnValidate = [this](QWidget*, bool& Valid) { Valid = fmVotingCodeValidate(); };
    left->addWidget(fmVotingCode);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("股权登记日:"), Client()));
    dtDate = new TKwDateTimePicker(Client());
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The loaded holdings belong to the old date, so they are closed, and the motion lists are
    // marked for a new check, whose successful end loads the holdings for the new date.
    dtDate->OnValidate = [this](QWidget*, bool& Valid) {
        CloseHoldings();
        ResetMotionValidation();
        Valid = true;
    };
    dateRow->addWidget(dtDate, 1);
    left->addLayout(dateRow);

    fmVoteType = new TBaseControl(Client());
    fmVoteType->setObjectName(QStringLiteral("fmVoteType"));
    fmVoteType->SetCaption(QStringLiteral("投票类型"));
    fmVoteType->SetItems({QStringLiteral("1|普通投票"), QStringLiteral("2|累积投票")});
    fmVoteType->AllowEmpty = false;
    fmVoteType->SetItemIndex(0);
    // The change swaps the panels and columns at once, while the loaded rows are only dropped when
    // the field is validated.
    fmVoteType->OnChange = [this](QObject*) { VoteTypeChanged(); };
    fmVoteType->OnValidate = [this](QObject*, bool& Valid) {
        CloseHoldings();
        ResetMotionValidation();
        Valid = true;
    };
    // Its own height in the column: squeezed, the motion rows below would cover it.
    fmVoteType->setFixedHeight(fmVoteType->height());
    left->addWidget(fmVoteType);

    // The cumulative panel lies over the ordinary one: one of them shows.
    pnlOrdinary = new TPanel(Client());
    pnlOrdinary->setObjectName(QStringLiteral("pnlOrdinary"));
    auto* com = new QGridLayout(pnlOrdinary);
    com->setContentsMargins(0, 0, 0, 0);
    edtAgree = MotionEdit(pnlOrdinary, "edtAgree", "赞成议案");
    edtAgainst = MotionEdit(pnlOrdinary, "edtAgainst", "反对议案");
    edtAbstain = MotionEdit(pnlOrdinary, "edtAbstain", "弃权议案");
    const char* labels[] = {"赞成议案:", "反对议案:", "弃权议案:"};
    TKwEdit* edits[] = {edtAgree, edtAgainst, edtAbstain};
    for (int i = 0; i < 3; ++i) {
        com->addWidget(new QLabel(QString::fromUtf8(labels[i]), pnlOrdinary), i, 0);
        com->addWidget(edits[i], i, 1);
        // Each handler needs its own edit, so the pointer is copied into a local that the lambda
        // captures by value.
        TKwEdit* e = edits[i];
        e->OnValidate = [this, e](QWidget*, bool& Valid) { Valid = MotionEditValidate(e); };
    }
    pnlCumulative = new TPanel(Client());
    pnlCumulative->setObjectName(QStringLiteral("pnlCumulative"));
    auto* accu = new QGridLayout(pnlCumulative);
    accu->setContentsMargins(0, 0, 0, 0);
    edtCumulative = MotionEdit(pnlCumulative, "edtCumulative", "投票议案");
    edtCumulative->OnValidate = [this](QWidget*, bool& Valid) { Valid = MotionEditValidate(edtCumulative); };
    accu->addWidget(new QLabel(QStringLiteral("投票议案:"), pnlCumulative), 0, 0);
    accu->addWidget(edtCumulative, 0, 1);
    accu->addWidget(new QLabel(QStringLiteral("投票票数:"), pnlCumulative), 1, 0);
    edtRatio = new TKwEdit(pnlCumulative);
    edtRatio->setObjectName(QStringLiteral("edtRatio"));
    edtRatio->SetCaption(QStringLiteral("投票数量"));
    edtRatio->SetKind(TKwEditKind::keInteger);
    edtRatio->SetMax(1000000000);
    edtRatio->AllowEmpty = true;
    edtRatio->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtRatioValidate(); };
    accu->addWidget(edtRatio, 1, 1);
    accu->addWidget(new QLabel(QStringLiteral("* 持仓数量"), pnlCumulative), 1, 2);
    // Both panels share one grid cell, so the form does not shift when VoteTypeChanged swaps them.
    auto* stack = new QGridLayout;
    stack->addWidget(pnlOrdinary, 0, 0);
    stack->addWidget(pnlCumulative, 0, 0);
    left->addLayout(stack);
    pnlCumulative->hide();

    auto* remark = new QHBoxLayout;
    remark->setContentsMargins(0, 5, 0, 0);
    remark->addWidget(new QLabel(QStringLiteral("备注:"), Client()));
    edtSummary = new TKwEdit(Client());
    edtSummary->setObjectName(QStringLiteral("edtSummary"));
    edtSummary->SetCaption(QStringLiteral("指令备注"));
    edtSummary->SetKind(TKwEditKind::keString);
    edtSummary->SetMaxLength(128);
    edtSummary->AllowEmpty = true;
    // The remark starts locked. This has to be set before SetSummaryLook, which derives colours
    // and focus from the read-only state.
    edtSummary->SetReadOnly(true);
    remark->addWidget(edtSummary, 1);
    sbSummary = new QPushButton(QStringLiteral("解锁"), Client());
    sbSummary->setObjectName(QStringLiteral("sbSummary"));
    remark->addWidget(sbSummary);
    left->addLayout(remark);
    SetSummaryLook();

    auto* buttons = new QHBoxLayout;
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), Client());
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("重置"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(sbSetParam);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    left->addStretch();
    left->addLayout(buttons);

    dbgdStockHolder = new TKwTreeGrid(Client());
    dbgdStockHolder->setObjectName(QStringLiteral("dbgdStockHolder"));
    dbgdStockHolder->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgdStockHolder->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    outer->addWidget(dbgdStockHolder, 1);
    // The filter catches Enter in the grid and turns it into a walk through the cells.
    dbgdStockHolder->installEventFilter(this);

    pmSelect = new QMenu(this);
    pmSelect->setObjectName(QStringLiteral("pmSelect"));
    pmSelect->addAction(QStringLiteral("选择全部"), this, [this] { SelectAll(true); });
    pmSelect->addAction(QStringLiteral("取消全部"), this, [this] { SelectAll(false); });
    dbgdStockHolder->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgdStockHolder->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu for ticking or clearing all rows opens only over the header of the tick column.
        if (dbgdStockHolder->header()->logicalIndexAt(at) == ColumnOf("check_flag"))
            pmSelect->popup(dbgdStockHolder->header()->mapToGlobal(at));
    });

    // qryHolder holds the flat rows, one per motion and holding; kwtrqryHolder shows them as a
    // tree. The tree has the caption column in front, so its column numbers are one ahead of
    // kFields, and code here asks ColumnOf for them.
    qryHolder = new TKWQuery(this);
    qryHolder->setObjectName(QStringLiteral("qryHolder"));
    qryHolder->SetCheckFieldExist(false);
    kwtrqryHolder = new TKWTreeQry(this);
    BindRowFields(kwtrqryHolder);
    kwtrqryHolder->setObjectName(QStringLiteral("kwtrqryHolder"));
    kwtrqryHolder->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const TField& f : kFields) {
        const int size = f.Type == kS ? 100 : 0;
        qryHolder->AddField(QString::fromLatin1(f.Name), f.Type, size);
        kwtrqryHolder->AddField(QString::fromLatin1(f.Name), f.Type, size);
        TjwTreeField& tf = kwtrqryHolder->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    // The stored value is the opinion's code and only its display is the name, so validation and
    // issue keep working with the code. Cumulative rows have no opinion and show blank.
    kwtrqryHolder->FieldByName(QStringLiteral("c_vote_result")).OnGetText = [](int, const QString& Vote) {
        return Vote.trimmed().isEmpty() ? QString() : VoteValueText(ParseVoteTypeName(Vote));
    };
    kwtrqryHolder->Fields(0).DisplayLabel = accountMode_ == 1 ? QStringLiteral("议案/账户") : QStringLiteral("议案/单元");
    kwtrqryHolder->SetQueryData(qryHolder);
    kwtrqryHolder->SetShowSubDataCount(false);
    kwtrqryHolder->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqryHolder->SetBeginBuildTree([this](TDBTreeNode* Root) {
        TKwField& vote = qryHolder->FieldByName(QStringLiteral("L_VOTE_ID"));
        TKwField& fundName = qryHolder->FieldByName(QStringLiteral("VC_FUND_NAME"));
        TKwField& assetName = qryHolder->FieldByName(QStringLiteral("VC_ASSET_NAME"));
        TjwTreeNode* motion = nullptr;
        QString last;
        // A new motion node starts when the motion number changes from one record to the next, so
        // the records must stand motion by motion, as LoadHoldings writes them. "FIRST|" in the
        // caption marks the node until LoadHoldings has filled its fields and cut the marker off.
        for (int r = 1; r <= qryHolder->RecordCount(); ++r) {
            qryHolder->SetRecNo(r);
            if (!motion || vote.AsString() != last) {
                last = vote.AsString();
                motion = Root->AddClassNode(nullptr, QStringLiteral("FIRST|") + last);
            }
            Root->AddStockNode(motion, accountMode_ == 1 ? fundName.AsString() : assetName.AsString(), -1, r);
        }
    });
    kwtrqryHolder->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        const QString n = name.toUpper();
        // The tick is handed down by the grid's own edit: the tree sums numbers only.
        if (n == u"L_VOTE_RESULT" || n == u"L_CURRENT_AMOUNT")
            kind = gtSum;
    });
    // Nothing is distributed from a parent to its rows: the value passed as leave is handed back
    // as it came.
    kwtrqryHolder->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double, double,
                                      double leave, double, double& value) { value = leave; });

    link_ = new TKwGridTreeEx(kwtrqryHolder, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgdStockHolder);
    // This only opens the three columns for editing; OnSetCell decides by layer whether the edit
    // is taken.
    link_->Model()->CanEditCell = [this](int, int column) {
        return column == ColumnOf("check_flag") || column == ColumnOf("c_vote_result") ||
               column == ColumnOf("l_vote_result");
    };
    // Takes an edited value and returns false when it is refused. Motion rows accept only the
    // tick, holding rows the tick, the opinion and the count.
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        TTreeRowData* r = RowAt(row);
        if (!r)
            return false;
        const QString t = value.toString().trimmed();
        if (column == ColumnOf("check_flag")) {
            const bool on = t.compare(u"TRUE", Qt::CaseInsensitive) == 0 || t == u"1";
            // A tick on a motion row goes to its holding rows through SetTick. The motion row
            // itself gets only the flag, since it is not counted in the footer. Ticking a single
            // holding row does not change the flag of its motion.
            if (Text(r, "L_LAYER_NUM") == u"1") {
                for (TTreeRowData* c : ChildRows(r))
                    SetTick(c, on);
                SetText(r, "check_flag", on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else {
                SetTick(r, on);
            }
            return true;
        }
        if (Text(r, "L_LAYER_NUM") != u"2")
            return false;
        if (column == ColumnOf("c_vote_result")) {
            // A value off the pick list becomes its first item.
            const QString v = t == u"2" || t == u"反对"   ? QStringLiteral("2")
                              : t == u"3" || t == u"弃权" ? QStringLiteral("3")
                                                          : QStringLiteral("1");
            // A new opinion keeps the count, just as a new count below keeps the opinion, because
            // SetVote writes both.
            SetVote(r, v, Value(r, "l_vote_result"));
            return true;
        }
        if (column == ColumnOf("l_vote_result")) {
            bool ok = false;
            // Thousands separators are taken out before parsing and fractions are cut off:
            // "30,000" gives 30000 and 12.7 gives 12. Text that is no number and negative counts
            // are refused.
            const double count = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
            if (!ok || count < 0)
                return false;
            SetVote(r, Text(r, "c_vote_result"), std::trunc(count));
            return true;
        }
        return false;
    };
    link_->OnGetCellParams = [this](int row, int column, bool selected, QFont& font, QColor& back, QColor& fore) {
        TTreeRowData* r = RowAt(row);
        if (!r)
            return;
        // Motion rows get their own background and bold type. The selection colour is set
        // afterwards and replaces the background, with a stronger tone on the vote cell.
        if (Text(r, "L_LAYER_NUM") == u"1") {
            back = QColor(146, 219, 234);
            font.setBold(true);
            font.setPixelSize(13);
        }
        if (selected) {
            const bool vote = column == ColumnOf("c_vote_result") || column == ColumnOf("l_vote_result");
            back = vote ? QColor(247, 99, 49) : QColor(255, 153, 102);
            if (vote)
                fore = Qt::white;
        }
    };
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        if (!kwtrqryHolder->Active())
            return QString();
        const QString name = kwtrqryHolder->Fields(column).FieldName.toUpper();
        if (IsField(name, "CHECK_FLAG"))
            return TickFooter();
        if (!IsField(name, "L_CURRENT_AMOUNT") && !IsField(name, "L_VOTE_RESULT"))
            return QString();
        align = Qt::AlignRight | Qt::AlignVCenter;
        // The sums run over the second amount fields, which are 0 on unticked rows, so the footer
        // covers ticked rows only. A holding counts once per motion: 1000 shares under two motions
        // show as 2000.
        double sum = 0;
        for (TTreeRowData* r : HoldingRows())
            sum += Value(r, IsField(name, "L_CURRENT_AMOUNT") ? "l_current_amount2" : "l_vote_result2");
        return FormatFloatMask(sum, u"###,##0");
    };
    // Ticking a motion row ticks its rows.
    dbgdStockHolder->setItemDelegateForColumn(
        ColumnOf("check_flag"), NewIpoCheckDelegate(
                                    this,
                                    [this](int Row) {
                                        TTreeRowData* r = RowAt(Row);
                                        return r ? Text(r, "check_flag") : QString();
                                    },
                                    [this](int Row, bool On) {
                                        link_->Model()->OnSetCell(Row, ColumnOf("check_flag"),
                                                                  On ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), 0);
                                    }));
    dbgdStockHolder->setItemDelegateForColumn(ColumnOf("c_vote_result"),
                                              new TVoteOpinionDelegate(this, dbgdStockHolder->itemDelegate()));
    // These columns are needed by the code but carry nothing to read: ids, the layer, the motion
    // number already in the tree caption and the copies behind the footer.
    for (const char* hidden : {"VC_ASSET_NAME", "L_LAYER_NUM", "L_VOTE_ID", "L_FUND_ID", "L_COMBI_ID", "L_ASSET_ID",
                               "l_current_amount2", "l_vote_result2"})
        dbgdStockHolder->setColumnHidden(ColumnOf(hidden), true);
    // In account mode 1 the tree column already shows the account name.
    if (accountMode_ == 1)
        dbgdStockHolder->setColumnHidden(ColumnOf("VC_FUND_NAME"), true);
    dbgdStockHolder->setColumnWidth(0, 160);
    // Comes after the grid is linked, because it hides or shows the opinion and count columns by
    // their position.
    VoteTypeChanged();

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(sbSummary, &QPushButton::clicked, this, [this] { sbSummaryClick(); });
    connect(sbSetParam, &QPushButton::clicked, this, [this] { sbSetParamClick(); });
}

void TVotingInstrForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not move the focus or overwrite the remark with the kept one.
    if (e->spontaneous())
        return;
    fmVotingCode->SetFocus();
    RestoreSummaryLock();
}

// ---- fields --------------------------------------------------------------------------------

bool TVotingInstrForm::eventFilter(QObject* Watched, QEvent* e)
{
    // Only key presses in the open grid are handled here, and of these only Enter; everything else
    // goes to the base form.
    if (Watched != dbgdStockHolder || e->type() != QEvent::KeyPress || !kwtrqryHolder->Active())
        return TKwForm::eventFilter(Watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    QAbstractItemModel* m = dbgdStockHolder->model();
    const QModelIndex at = dbgdStockHolder->currentIndex();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m || !at.isValid())
        return TKwForm::eventFilter(Watched, e);
    // Enter walks the cells; from the last row's vote it goes on to the issue.
    const bool vote = at.column() == ColumnOf("c_vote_result") || at.column() == ColumnOf("l_vote_result");
    if (vote && at.row() >= m->rowCount() - 1) {
        btnOk->setFocus();
        return true;
    }
    int row = at.row(), column = at.column();
    // Steps to the next visible cell, wrapping to the start of the next row and passing over
    // hidden columns. Running past the last row ends the loop, and the current cell then stays
    // where it is.
    do {
        if (++column >= m->columnCount()) {
            column = 0;
            ++row;
        }
    } while (row < m->rowCount() && dbgdStockHolder->isColumnHidden(column));
    if (row < m->rowCount())
        dbgdStockHolder->setCurrentIndex(m->index(row, column));
    return true;
}

// The rows that stand for a holding under a motion, in tree order. Sums, counts and the issue go
// through this list so that motion rows are not taken for holdings.
std::vector<TTreeRowData*> TVotingInstrForm::HoldingRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (Text(r, "L_LAYER_NUM") == u"2")
            rows.push_back(r);
    return rows;
}

// Trimmed here, so that comparisons with the layer, the tick and the opinion codes need not deal
// with padding.
QString TVotingInstrForm::Text(TTreeRowData* Row, const char* Field) const
{
    return TTreeRowFields::Text(Row, Field).trimmed();
}

bool TVotingInstrForm::Ticked(TTreeRowData* Row) const
{
    return Text(Row, "check_flag").compare(u"TRUE", Qt::CaseInsensitive) == 0;
}

// Counts ticked holding rows, not distinct accounts: one account ticked under three motions counts
// as 3.
QString TVotingInstrForm::TickFooter() const
{
    if (!kwtrqryHolder->Active())
        return QString();
    int n = 0;
    for (TTreeRowData* r : HoldingRows())
        n += Ticked(r) ? 1 : 0;
    return QStringLiteral("选择:") + QString::number(n);
}

// For holding rows. Besides the flag it sets the two copies the footer sums: the real amount and
// count when ticked, 0 when not. The fields the user sees keep their values, so ticking a row
// again brings its old count back into the total.
void TVotingInstrForm::SetTick(TTreeRowData* Row, bool On)
{
    SetText(Row, "check_flag", On ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    SetValue(Row, "l_current_amount2", On ? Value(Row, "L_CURRENT_AMOUNT") : 0);
    SetValue(Row, "l_vote_result2", On ? Value(Row, "l_vote_result") : 0);
    dbgdStockHolder->viewport()->update();
}

// Writes opinion and count together and keeps the footer copy in step with the tick. An unticked
// row given 500 shows 500 but adds 0 until SetTick copies the value.
void TVotingInstrForm::SetVote(TTreeRowData* Row, const QString& Opinion, double Count)
{
    SetText(Row, "c_vote_result", Opinion);
    SetValue(Row, "l_vote_result", Count);
    SetValue(Row, "l_vote_result2", Ticked(Row) ? Count : 0);
    dbgdStockHolder->viewport()->update();
}

void TVotingInstrForm::SelectAll(bool On)
{
    // Motion rows only get the flag; the holding rows are reached by this loop itself, so nothing
    // needs to be passed down.
    for (TTreeRowData* r : AllRows()) {
        if (Text(r, "L_LAYER_NUM") == u"2")
            SetTick(r, On);
        else
            SetText(r, "check_flag", On ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
}

// ---- settings and the remark lock ----------------------------------------------------------

void TVotingInstrForm::LoadParams()
{
    // Read at start and again after the settings dialog. A changed setting for zero holdings takes
    // effect at the next LoadHoldings; rows already listed stay.
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
    zeroShown_ = ReadVoteZeroHoldingsShown();
}

void TVotingInstrForm::sbSetParamClick()
{
    {
        // The inner block destroys the dialog before the settings are read again.
        TfrmVoteParamSetting dialog;
        dialog.exec();
    }
    LoadParams();
}

void TVotingInstrForm::SetSummaryLook()
{
    instructions::ApplyRemarkLook(edtSummary, edtSummary->isReadOnly());
    // A locked remark takes no focus, so Tab passes over it.
    edtSummary->setFocusPolicy(edtSummary->isReadOnly() ? Qt::NoFocus : Qt::StrongFocus);
}

void TVotingInstrForm::sbSummaryClick()
{
    // The toggle changes the read-only state, from which the look is then derived; the order
    // matters.
    ToggleEditLock(edtSummary, sbSummary, QString::fromLatin1(kLockSection));
    SetSummaryLook();
}

// Brings back the remark and its lock from the last use. Without a kept state the form stays as
// setupUi left it.
void TVotingInstrForm::RestoreSummaryLock()
{
    try {
        const instructions::TKeptLocks kept(QString::fromLatin1(kLockSection));
        if (!kept.Exists())
            return;
        // With no kept flag the remark counts as locked. The kept text is put back only in the
        // locked state; an unlocked remark keeps what it has.
        const bool locked = kept.Flag(sbSummary, true);
        if (locked)
            edtSummary->SetValueText(kept.Value(edtSummary));
        edtSummary->SetReadOnly(locked);
        // The button names the action it offers, so a locked remark offers to unlock. An empty
        // remark shows the same text, even when it is not locked.
        sbSummary->setText(locked || edtSummary->text().isEmpty() ? QStringLiteral("解锁") : QStringLiteral("锁定"));
        SetSummaryLook();
    } catch (const std::exception&) {
        // An unreadable lock file leaves the remark as it is.
    }
}

// ---- entry ---------------------------------------------------------------------------------

int TVotingInstrForm::VoteType() const
{
    // Anything but "2" counts as an ordinary vote, an empty value included.
    return fmVoteType->GetValue().trimmed() == u"2" ? 2 : 1;
}

// Shows the panel and the vote column that belong to the type: counts for cumulative votes,
// opinions for ordinary ones. The loaded rows are not touched.
void TVotingInstrForm::VoteTypeChanged()
{
    const bool cumulative = VoteType() == 2;
    pnlCumulative->setVisible(cumulative);
    pnlOrdinary->setVisible(!cumulative);
    dbgdStockHolder->setColumnHidden(ColumnOf("l_vote_result"), !cumulative);
    dbgdStockHolder->setColumnHidden(ColumnOf("c_vote_result"), cumulative);
}

void TVotingInstrForm::ResetMotionValidation()
{
    // Only the lists of the current vote type are marked for a new check, since Motions reads only
    // those.
    if (VoteType() == 2) {
        edtCumulative->ResetValidation();
    } else {
        for (TKwEdit* e : {edtAgree, edtAgainst, edtAbstain})
            e->ResetValidation();
    }
}

bool TVotingInstrForm::fmVotingCodeValidate()
{
    // Looks up the chosen code, checks the operator's right to its security type and asks about a
    // suspended one. Market, underlying share and date are taken over only after all checks have
    // passed, so a refused code leaves the former values in place.
    const QString inter = fmVotingCode->GetInterCode();
    QString type, stop, market, underlying;
    {
        // The fields are copied out inside the block, because the record belongs to the store and
        // is not used after the reference is given back.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() && !inter.isEmpty() ? stocks->GetStock(inter) : nullptr;
        if (!s)
            return false;
        type = GbkDecode(s->StockType);
        stop = GbkDecode(s->StopFlag);
        market = GbkDecode(s->Market);
        underlying = GbkDecode(s->AssetRelativeCode).trimmed();
    }
    QString rights;
    {
        TMemStoreRef<IOperator> operators("Operator");
        const ROperator* o = operators.get() ? operators->GetOperator(OperatorNumber()) : nullptr;
        rights = o ? GbkDecode(o->StockTypes).trimmed() : QString();
    }
    // An empty list of types means no restriction; otherwise the security's type must occur in it.
    if (!rights.isEmpty() && !rights.contains(type)) {
        ShowMessageBox(QStringLiteral("操作员没有该证券类别的权限"), kCaption);
        return false;
    }
    if (stop == u"1" && !ShowYesNoBox(1, QStringLiteral("该证券已停牌，要继续么？"), kCaption))
        return false;
    market_ = market;
    underlying_ = underlying;
    // The record date is proposed as the trade day before the server date in the market of the
    // code. The user can still change it.
    const int date = AddTradeDays(GetServerDateNum(), -1, market, 1);
    dtDate->setDate(QDate::fromString(QString::number(date), QStringLiteral("yyyyMMdd")));
    dtDate->ResetValidation();
    return true;
}

// Checks one motion list and reloads the holdings when it is accepted. A refused list leaves the
// rows loaded earlier as they are.
bool TVotingInstrForm::MotionEditValidate(TKwEdit* Edit)
{
    const QString text = Edit->text().trimmed();
    // An empty list is valid and still reloads, because clearing it takes its motions out of the
    // tree. The abstain list is the last of the three, so from there the focus goes on to the
    // grid.
    if (text.isEmpty()) {
        LoadHoldings();
        if (Edit == edtAbstain)
            dbgdStockHolder->setFocus();
        return true;
    }
    if (!CheckNumberList(text, QStringLiteral(","))) {
        ShowMessageBox(QStringLiteral("请输入正确的议案编号(多个议案编号用\",\"分隔)"), kCaption);
        return false;
    }
    if (HasDuplicateNumber(text, QStringLiteral(","))) {
        ShowMessageBox(QStringLiteral("议案编号重复，请确认"), kCaption);
        return false;
    }
    // A motion may carry one opinion only, so the three lists are also checked together. "1,2" for
    // and "2,3" against pass one by one, but joined to "1,2,2,3" they are refused for motion 2.
    if (Edit != edtCumulative) {
        QStringList lists;
        for (TKwEdit* e : {edtAgree, edtAgainst, edtAbstain})
            if (!e->text().trimmed().isEmpty())
                lists << e->text().trimmed();
        if (HasDuplicateNumber(lists.join(QLatin1Char(',')), QStringLiteral(","))) {
            ShowMessageBox(QStringLiteral("议案编号中有重复，请确认"), kCaption);
            return false;
        }
    }
    LoadHoldings();
    // Freshly loaded rows have a count of 0, so the ratio has to be validated again to fill them.
    if (Edit == edtCumulative)
        edtRatio->ResetValidation();
    return true;
}

bool TVotingInstrForm::edtRatioValidate()
{
    // Each ticked row gets ratio times holding as its count: 3 times 1000 gives 3000. The small
    // addend keeps a product that floating point puts just below a whole number from losing one
    // vote when it is truncated. Unticked rows keep their count.
    const double ratio = edtRatio->GetAsFloat();
    for (TTreeRowData* r : HoldingRows())
        if (Ticked(r))
            SetVote(r, Text(r, "c_vote_result"), std::trunc(ratio * Value(r, "L_CURRENT_AMOUNT") + 1e-9));
    dbgdStockHolder->setFocus();
    return true;
}

// The motions in the order they are shown, each with its opinion code; cumulative ones have none.
// "1,3" for and "2" against give 1, 3, 2 with the codes 1, 1, 2. Blank items between commas are
// skipped.
std::vector<TVoteMotion> TVotingInstrForm::Motions() const
{
    std::vector<TVoteMotion> list;
    const auto add = [&list](const QString& Text, const QString& Vote) {
        for (const QString& n : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            list.push_back(TVoteMotion{n.trimmed(), Vote});
    };
    if (VoteType() == 2) {
        add(edtCumulative->text().trimmed(), QString());
    } else {
        add(edtAgree->text().trimmed(), QStringLiteral("1"));
        add(edtAgainst->text().trimmed(), QStringLiteral("2"));
        add(edtAbstain->text().trimmed(), QStringLiteral("3"));
    }
    return list;
}

void TVotingInstrForm::CloseHoldings()
{
    // The tree reads from qryHolder, so it is closed first. Row pointers taken from the tree must
    // not be used after this call.
    kwtrqryHolder->Close();
    qryHolder->Close();
    dbgdStockHolder->viewport()->update();
}

void TVotingInstrForm::LoadHoldings()
{
    // Closing comes before the early returns, so missing motions or a missing underlying share
    // leave an empty grid and not the former rows.
    CloseHoldings();
    const std::vector<TVoteMotion> motions = Motions();
    if (motions.empty() || underlying_.isEmpty())
        return;
    // Date and table are kept in members because FindTradablePortfolio must look at the same
    // holdings later. The server's current day is read from tunitstock, any other date from
    // thisunitstock.
    holdingDate_ = DatePickerToInteger(dtDate);
    holdingTable_ = holdingDate_ == GetServerDateNum() ? QStringLiteral("tunitstock") : QStringLiteral("thisunitstock");
    // The rights condition comes from the cache, built from the operator's own rights.
    QString rights;
    // The rights apply to the account in account mode 1 and to the unit otherwise, which is why
    // both statements use the aliases a and d for these tables.
    if (accountMode_ == 1)
        GetRightLimitSQL(rights, QStringLiteral("a.l_fund_id"), QStringLiteral("1"), QStringLiteral("2"), QString());
    else
        GetRightLimitSQL(rights, QStringLiteral("d.l_asset_id"), QStringLiteral("2"), QStringLiteral("2"), QString());
    // The condition is appended after "and", so an empty one needs a true expression to keep the
    // statement valid.
    if (rights.trimmed().isEmpty())
        rights = QStringLiteral("1=1");
    // Constant columns for the fields the database does not supply, so the rows can be edited in
    // place after opening.
    const QString extra = QStringLiteral(", '' c_vote_result, 'TRUE' check_flag, 0 l_vote_result, "
                                         "0 l_current_amount2, 0 l_vote_result2 ");
    QString sql;
    // With zero holdings shown, the statement starts from the combinations and looks the holding
    // up in a subquery, so one without a holding appears with 0. Otherwise it joins the holding
    // table and drops amounts of 0. Both deliver the same columns, which the code below depends
    // on.
    if (zeroShown_) {
        sql = QStringLiteral("select 1.00 l_vote_id, '0' l_layer_num, e.l_fund_id, e.vc_fund_name, e.l_combi_id, "
                             "e.l_asset_id, e.vc_asset_name, nvl((select sum(b.l_current_amount) from ") +
              holdingTable_ +
              QStringLiteral(" b where b.l_fund_id = e.l_fund_id and b.l_basecombi_id = e.l_combi_id and "
                             "b.l_date = :hold_date and b.vc_inter_code = :underlying), 0) l_current_amount") +
              extra +
              QStringLiteral("from (select a.l_fund_id, a.vc_fund_name, c.l_combi_id, c.l_asset_id, d.vc_asset_name "
                             "from tfundinfo a, tcombi c, tasset d where instr(nvl(c.vc_stocktype_right, 'J'), 'J') > 0 "
                             "and a.l_fund_id = c.l_fund_id and c.l_asset_id = d.l_asset_id and d.c_status = '1' "
                             "and a.c_fund_status not in ('4', '5') and ") +
              rights + QStringLiteral(") e order by e.l_fund_id, e.l_asset_id, e.l_combi_id");
    } else {
        sql = QStringLiteral("select 1.00 l_vote_id, '0' l_layer_num, a.l_fund_id, a.vc_fund_name, c.l_combi_id, "
                             "c.l_asset_id, d.vc_asset_name, nvl(b.l_current_amount, 0) l_current_amount") +
              extra + QStringLiteral("from tfundinfo a, tcombi c, tasset d, ") + holdingTable_ +
              QStringLiteral(" b where c.l_fund_id = b.l_fund_id and b.vc_inter_code = :underlying "
                             "and b.l_date = :hold_date and b.l_basecombi_id = c.l_combi_id "
                             "and instr(nvl(c.vc_stocktype_right, 'J'), 'J') > 0 and a.l_fund_id = c.l_fund_id "
                             "and c.l_asset_id = d.l_asset_id and b.l_current_amount > 0 and d.c_status = '1' "
                             "and a.c_fund_status not in ('4', '5') and ") +
              rights + QStringLiteral(" order by a.l_fund_id, c.l_asset_id, c.l_combi_id");
    }
    qryHolder->SetSQLText(sql);
    // Both statements name the same two parameters, so one binding serves either.
    qryHolder->ParamByName(QStringLiteral("hold_date")).Value = holdingDate_;
    qryHolder->ParamByName(QStringLiteral("underlying")).Value = underlying_;
    qryHolder->Open();
    const int base = qryHolder->RecordCount();
    // No holdings means nothing to vote with; the query is closed again and the tree stays closed.
    if (base == 0) {
        qryHolder->Close();
        return;
    }
    const auto field = [this](const char* Name) { return qryHolder->FieldByName(QString::fromLatin1(Name)).Index(); };
    // Positions are looked up once here, not for each row and field.
    const int fVote = field("L_VOTE_ID"), fLayer = field("L_LAYER_NUM"), fOpinion = field("c_vote_result"),
              fTick = field("check_flag"), fCount = field("l_vote_result"), fAmount2 = field("l_current_amount2"),
              fCount2 = field("l_vote_result2"), fAmount = field("L_CURRENT_AMOUNT");
    // The rows just read become those of the first motion. Layer "0" from the statement turns into
    // "2", the mark of a holding row that HoldingRows looks for.
    qryHolder->ModifyRows([&](int, TKwRowTexts& row) {
        row.Set(fVote, motions.front().Number);
        row.Set(fLayer, QStringLiteral("2"));
        row.Set(fOpinion, motions.front().Vote);
        row.Set(fTick, QStringLiteral("TRUE"));
        row.Set(fCount, 0.0);
        row.Set(fCount2, 0.0);
    });
    // Every further motion repeats the rows of the first.
    struct TVoteins {
        QString FundName, AssetName;
        qint64 Fund, Combi, Asset;
        double Holding;
    };
    // The holdings are copied out first, since rows are appended to the same query they are read
    // from.
    std::vector<TVoteins> kept;
    for (qryHolder->First(); !qryHolder->Eof(); qryHolder->Next())
        kept.push_back(TVoteins{qryHolder->FieldByName(QStringLiteral("VC_FUND_NAME")).AsString(),
                                qryHolder->FieldByName(QStringLiteral("VC_ASSET_NAME")).AsString(),
                                qryHolder->FieldByName(QStringLiteral("L_FUND_ID")).AsInteger(),
                                qryHolder->FieldByName(QStringLiteral("L_COMBI_ID")).AsInteger(),
                                qryHolder->FieldByName(QStringLiteral("L_ASSET_ID")).AsInteger(),
                                qryHolder->FieldByName(QStringLiteral("L_CURRENT_AMOUNT")).AsFloat()});
    // The running number is split into motion and holding. With 3 holdings and 3 motions 6 rows
    // are added, and number 4 gives 1 + 4 / 3 = 2, the third motion, and 4 % 3 = 1, the second
    // holding. Rows of a motion thus stay together, as the tree builder needs. The list of
    // holdings is not empty here, so the division is defined.
    if (motions.size() > 1)
        qryHolder->AppendRows(int(kept.size() * (motions.size() - 1)), [&](int i, TKwRowTexts& row) {
            const TVoteMotion& m = motions[1 + size_t(i) / kept.size()];
            const TVoteins& k = kept[size_t(i) % kept.size()];
            row.Set(fVote, m.Number);
            row.Set(fLayer, QStringLiteral("2"));
            row.Set(field("L_FUND_ID"), int(k.Fund));
            row.Set(field("VC_FUND_NAME"), k.FundName);
            row.Set(field("L_COMBI_ID"), int(k.Combi));
            row.Set(field("L_ASSET_ID"), int(k.Asset));
            row.Set(field("VC_ASSET_NAME"), k.AssetName);
            row.Set(fAmount, k.Holding);
            row.Set(fOpinion, m.Vote);
            row.Set(fTick, QStringLiteral("TRUE"));
            row.Set(fCount, 0.0);
            row.Set(fAmount2, k.Holding);
            row.Set(fCount2, 0.0);
        });
    kwtrqryHolder->BeginUpdate();
    kwtrqryHolder->Open();
    kwtrqryHolder->FullExpand(true);
    // The motion nodes were made without a source record, so their fields are filled now: they are
    // told by the empty layer and the "FIRST" mark, and "FIRST|2" becomes motion 2 with the
    // caption "2". Until this is done, code that asks for layer 1 does not find them.
    for (TTreeRowData* r : AllRows()) {
        const QString caption = NodeCaption(r);
        if (Text(r, "L_LAYER_NUM").isEmpty() && caption.section(QLatin1Char('|'), 0, 0).contains(u"FIRST")) {
            SetText(r, "L_LAYER_NUM", QStringLiteral("1"));
            SetText(r, "L_VOTE_ID", caption.section(QLatin1Char('|'), 1));
            SetText(r, "check_flag", QStringLiteral("TRUE"));
            r->Node->Caption = caption.section(QLatin1Char('|'), 1);
        } else if (Text(r, "L_LAYER_NUM") == u"2") {
            // All rows start ticked, so the footer copy starts with the full holding. For the rows
            // of the first motion this is the first time it is set.
            SetValue(r, "l_current_amount2", Value(r, "L_CURRENT_AMOUNT"));
        }
    }
    kwtrqryHolder->EndUpdate();
    kwtrqryHolder->First();
    dbgdStockHolder->viewport()->update();
}

// ---- issue ---------------------------------------------------------------------------------

int TVotingInstrForm::FindTradablePortfolio(int Fund, int Asset)
{
    // Returns the first combination of the account and unit that holds the underlying share and
    // may be used for votes, or 0 when there is none. The choice goes by account and unit and not
    // by the combination of the grid row.
    QStringList items;
    {
        TMemStoreRef<ICombi> combis("Combi");
        if (combis.get())
            combis->FillCombis(items, QString::number(Fund), QString::number(Asset), QStringLiteral("12"));
    }
    for (const QString& item : items) {
        bool ok = false;
        // An item starts with the combination's number, followed by a bar. Items without a number
        // there are passed over.
        const int combi = item.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Looks at the date and table of the last LoadHoldings, so the combination has to hold the
        // share on the record date and not merely today.
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select count(*) from ") + holdingTable_ +
                     QStringLiteral(" b where b.l_date = :hold_date and b.vc_inter_code = :underlying "
                                    "and b.l_current_amount > 0 and b.l_basecombi_id = :combi_id"));
        q.ParamByName(QStringLiteral("hold_date")).Value = holdingDate_;
        q.ParamByName(QStringLiteral("underlying")).Value = underlying_;
        q.ParamByName(QStringLiteral("combi_id")).Value = combi;
        q.Open();
        if (q.IsEmpty() || q.Fields(0).AsInteger() <= 0)
            continue;
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(combi) : nullptr;
        // Direction "O" is the one the instruction is issued with. An empty list of directions
        // sets no limit; a combination missing from the store is treated the same way.
        const QString directions = c ? GbkDecode(c->Directions).trimmed() : QString();
        if (directions.isEmpty() || directions.contains(QLatin1Char('O')))
            return combi;
    }
    return 0;
}

// Issues one vote as an instruction of one line. Returns an empty text on success, a text starting
// with "*" when it went through with a warning, and otherwise the failure message. btnOkClick
// tells success from failure by these forms.
QString TVotingInstrForm::IssueVoteInstruction(int Fund, int Portfolio, const QString& Motion, double Vote)
{
    const int op = OperatorNumber();
    IN_DAILYDIRECT head;
    head.l_temp_no = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    head.l_fund_id = Fund;
    head.l_basecombi_id = Portfolio;
    head.c_entrust_restrict = head.c_instruction_type = head.c_target_type = head.c_busin_class = QStringLiteral("1");
    // Vote is the opinion's code, 1 to 3, for ordinary votes and the number of votes for
    // cumulative ones; the same value goes into the amount of the line below.
    head.en_target_value = Vote;
    head.l_direct_operator = head.l_direct_instead_operator = op;
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(market_) : nullptr) {
            // The instruction runs from the first session time to the last one that is set. With
            // the times 930, 1130, 1300, 1500, 0, 0 the search from the end passes the zeros and
            // stops at 1500.
            head.l_begin_time = m->Sessions[0];
            for (int i = 5; i >= 0 && head.l_end_time == 0; --i)
                head.l_end_time = m->Sessions[i];
        }
    }
    head.c_instruction_level = head.c_judge_risk = QStringLiteral("0");
    head.vc_summary = edtSummary->text();
    head.l_settle_speed = head.l_stock_count = 1;
    head.l_bond_count = 0;
    head.l_begin_date = head.l_end_date = GetServerDateNum();
    std::vector<IN_DAILYSTOCK> stocks(1);
    IN_DAILYSTOCK& s = stocks.front();
    s.vc_inter_code = fmVotingCode->GetInterCode();
    s.c_entrust_direction = QStringLiteral("O");
    s.c_price_type = QStringLiteral("1");
    // The price field carries the motion number and the amount the vote. The repeat check in
    // btnOkClick and the instruction query read them the same way.
    s.en_price1 = Motion.toDouble();
    s.l_amount = Vote;
    s.en_balance = 0;
    s.c_invest_type = QStringLiteral("1");
    s.l_fund_id = Fund;
    s.l_basecombi_id = Portfolio;
    s.c_market_no = market_;
    OUT_DAILYDIRECT result;
    // The form lists every row's outcome itself: no dialog per row.
    TIssueOptions options;
    options.ShowConfirm = false;
    options.ShowResult = false;
    const int answer = IssueInstructions(head, stocks, {}, result, options);
    // An issue that went through with a warning still counts as issued.
    if ((answer == 0 || answer == 1) && result.l_warn_code > 0)
        return QStringLiteral("*警告信息,[") + QString::number(result.l_warn_code) + QLatin1Char(']') + result.vc_warn_msg;
    if (answer == 0 || answer == 1)
        return QString();
    // Prefers the error text of the call and falls back to the bare answer code, so the list does
    // not show an empty reason.
    return QStringLiteral("指令下达失败,") +
           (result.ErrMsg.isEmpty() ? QStringLiteral("[") + QString::number(answer) + QLatin1Char(']') : result.ErrMsg);
}

int TVotingInstrForm::btnOkClick()
{
    // Cleared before the early returns, so the last results cannot be mistaken for those of a call
    // that issued nothing.
    LastSuccesses = LastFailures = 0;
    LastResults.clear();
    if (!kwtrqryHolder->Active() || kwtrqryHolder->IsEmpty())
        return 0;
    const bool cumulative = VoteType() == 2;
    std::vector<TTreeRowData*> rows;
    // A row is issued only if it is ticked, has a holding and has a vote: a count above 0 for
    // cumulative votes, an opinion code for ordinary ones. Ticked rows that fail this are left out
    // without a message.
    for (TTreeRowData* r : HoldingRows())
        if (Ticked(r) && FloatGreater(Value(r, "L_CURRENT_AMOUNT"), 0) &&
            FloatGreater(cumulative ? Value(r, "l_vote_result") : Value(r, "c_vote_result"), 0))
            rows.push_back(r);
    QString reportCode, name;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(fmVotingCode->GetInterCode()) : nullptr) {
            reportCode = GbkDecode(s->ReportCode);
            name = GbkDecode(s->Name);
        }
    }
    // Builds one list line. The order of the parts must follow the column description below, with
    // the unit added only outside account mode 1.
    const auto line = [&](TTreeRowData* r) {
        QString l = reportCode + QLatin1Char('|') + name + QLatin1Char('|') + Text(r, "L_VOTE_ID") + QLatin1Char('|') +
                    OpinionText(Text(r, "c_vote_result")) + QLatin1Char('|') +
                    FormatFloatMask(Value(r, "l_vote_result"), u"#,##0") + QLatin1Char('|') + Text(r, "VC_FUND_NAME");
        if (accountMode_ != 1)
            l += QLatin1Char('|') + Text(r, "VC_ASSET_NAME");
        return l;
    };
    // Titles and widths of the list. Both vote types keep the same number of columns; the one not
    // in use, opinion or count, has width 0.
    QString columns = cumulative ? QStringLiteral("证券代码|70^证券名称|70^议案序号|70|2^表决意见|0^投票票数|80|2^账户|100")
                                 : QStringLiteral("证券代码|70^证券名称|70^议案序号|70|2^表决意见|80^投票票数|0|2^账户|100");
    if (accountMode_ != 1)
        columns += QStringLiteral("^单元|100");
    const int width = accountMode_ == 1 ? 400 : 500;
    if (rows.empty())
        return 0;
    // Declining the confirmation ends the call before anything is issued, with 0 as for no
    // failures.
    if (secConfirm_) {
        QStringList lines;
        for (TTreeRowData* r : rows)
            lines << line(r);
        if (!ShowErrorDlg(QStringLiteral("共 ") + QString::number(rows.size()) + QStringLiteral(" 条指令"), columns, lines,
                          1, QString(), width, QStringLiteral("指令确认"), false, true, QString(), 0))
            return 0;
    }
    // A persistent index stays attached to its cell while the rows are processed, so the selection
    // can be put back if all of them fail.
    const QPersistentModelIndex remembered = dbgdStockHolder->currentIndex();
    // The button is off during the run so that a second click cannot issue the same votes again.
    // The local object turns it on again on every way out, exceptions included.
    btnOk->setEnabled(false);
    struct TEnable {
        QPushButton* b;
        ~TEnable() { b->setEnabled(true); }
    } enable{btnOk};
    const QString inter = fmVotingCode->GetInterCode();
    // Rows are handled one by one, and a refused row does not stop the next ones. The checks run
    // from combination to market state, trade right and repeated vote, and the first that fails
    // supplies the message.
    for (TTreeRowData* r : rows) {
        const int fund = int(Value(r, "L_FUND_ID"));
        const QString motion = Text(r, "L_VOTE_ID");
        const double vote = cumulative ? Value(r, "l_vote_result") : Value(r, "c_vote_result");
        QString message;
        const int portfolio = FindTradablePortfolio(fund, int(Value(r, "L_ASSET_ID")));
        if (portfolio == 0) {
            message = QStringLiteral("指令下达失败,取账户下的组合失败(组合不存在或者没有操作权限)");
        } else if (GetMarketTradeState(fund, market_) == 3) {
            // Trade state 3 is treated as a closed market, so nothing is issued for this row.
            message = MarketName(market_, TNameFallback::Code) + QStringLiteral("处于闭市阶段，暂不能下达当前指令。");
        } else if (!CheckStockTradeRights(portfolio, inter, QStringLiteral("O"), message, QStringLiteral("1"))) {
            if (message.isEmpty())
                message = QStringLiteral("指令下达失败");
        } else {
            // Bound values: the codes never become statement text.
            TKWQuery q;
            // Counts instructions with status '1' for the same code, account, combination and
            // motion. One is enough to refuse the row, so a repeated click on the same votes does
            // not issue them twice.
            q.SetSQLText(
                QStringLiteral("select count(*) from tinstruction a, tinstructionstock b "
                               "where a.l_daily_instruction_no = b.l_daily_instruction_no "
                               "and a.l_index_daily_modify = b.l_index_daily_modify and b.vc_inter_code = :inter_code "
                               "and b.l_fund_id = :fund_id and b.l_basecombi_id = :combi_id and b.en_price1 = :motion "
                               "and a.c_instruction_status = '1'"));
            q.ParamByName(QStringLiteral("inter_code")).Value = inter;
            q.ParamByName(QStringLiteral("fund_id")).Value = fund;
            q.ParamByName(QStringLiteral("combi_id")).Value = portfolio;
            q.ParamByName(QStringLiteral("motion")).Value = motion.toDouble();
            q.Open();
            if (!q.IsEmpty() && q.Fields(0).AsInteger() > 0)
                message = QStringLiteral("您已经对该议案投票无需重复投票！");
            else
                message = IssueVoteInstruction(fund, portfolio, motion, vote);
            // An empty text from IssueVoteInstruction means success and is replaced by the text
            // the user reads.
            if (message.isEmpty())
                message = QStringLiteral("指令下达成功");
        }
        // Success is recognised by the message itself, either the exact success text or a leading
        // "*" for a warning. A change to that text has to be made in both places.
        const bool ok = message == u"指令下达成功" || message.startsWith(QLatin1Char('*'));
        (ok ? LastSuccesses : LastFailures) += 1;
        LastResults << line(r) + QLatin1Char('|') + message;
    }
    if (LastFailures > 0) {
        const QString failColumns = columns + (accountMode_ == 1 ? QStringLiteral("^单元|0^错误信息|120")
                                                                 : QStringLiteral("^错误信息|120"));
        const int failWidth = accountMode_ == 1 ? 520 : 620;
        // When no row went through, the form keeps its entries and rows, so the user can correct
        // them and try again.
        if (LastSuccesses == 0) {
            if (remembered.isValid())
                dbgdStockHolder->setCurrentIndex(remembered);
            ShowErrorDlg(QStringLiteral("下达失败，") + QString::number(LastFailures) + QStringLiteral("条下达失败"),
                         failColumns, LastResults, 3, QString(), failWidth, QStringLiteral("信息提示"), false, false,
                         QString(), 0);
            return LastFailures;
        }
        // After a partial success the list is shown and the form is then cleared like after a full
        // one; LastResults still names the rows that failed.
        ShowErrorDlg(QStringLiteral("下达部分失败，") + QString::number(LastSuccesses) + QStringLiteral("条下达成功, ") +
                         QString::number(LastFailures) + QStringLiteral("条下达失败"),
                     failColumns, LastResults, 3, QString(), failWidth, QStringLiteral("信息提示"), false, false, QString(),
                     0);
    } else if (resConfirm_) {
        ShowErrorDlg(QStringLiteral("下达成功，") + QString::number(LastSuccesses) + QStringLiteral("条下达成功"), columns,
                     LastResults, 2, QString(), width, QStringLiteral("信息提示"), false, false, QString(), 0);
    }
    // Closes the tree, so the row pointers collected above are invalid from here on.
    btnCancelClick();
    return LastFailures;
}

// Puts the entry back to its starting state, by the reset button or after an issue. The remark and
// its lock are not touched, so the same remark can serve the next vote.
void TVotingInstrForm::btnCancelClick()
{
    CloseHoldings();
    fmVotingCode->Clear();
    dtDate->setDate(QDate::fromString(QString::number(GetServerDateNum()), QStringLiteral("yyyyMMdd")));
    fmVoteType->SetItems({QStringLiteral("1|普通投票"), QStringLiteral("2|累积投票")});
    fmVoteType->SetItemIndex(0);
    // Called directly so that panels and columns match the first vote type again, whether or not
    // the index change above reported itself.
    VoteTypeChanged();
    for (TKwEdit* e : {edtAgree, edtAgainst, edtAbstain, edtCumulative, edtRatio})
        e->SetValueText(QString());
    fmVotingCode->SetFocus();
}

}  // namespace orders
